// The PDF writer's description of one A4 document, top to bottom.
import type { A4Document, DocumentFrame, Orientation } from './model';
import { amount_in_words_block, pair_rows, section_block, signature_block } from './pdf_blocks';
import {
  BASE_FONT,
  BLUE,
  FOOTER_MARGINS,
  GOLD,
  INK,
  MUTED,
  PAGE_MARGINS,
  RIGHT_INK,
  SHORT_LABEL,
  SLATE,
  USABLE_WIDTH,
} from './pdf_style';
import { pdf_table } from './pdf_table';
import type { PdfDescription, PdfNode } from './pdf_types';

function stripe(u: number): PdfNode {
  const blue = Math.round(0.74 * u);
  return {
    canvas: [
      { type: 'rect', x: 0, y: 0, w: blue, h: 5, color: BLUE },
      { type: 'rect', x: blue, y: 0, w: u - blue, h: 5, color: GOLD },
    ],
    margin: [0, 0, 0, 10],
  };
}

function header(frame: DocumentFrame): PdfNode {
  const left = frame.enTeteGauche.map((line) => ({ text: line, fontSize: 9.5, bold: true, color: BLUE }));
  const middle = frame.logo ? { image: frame.logo, fit: [96, 54], alignment: 'center' } : { text: '' };
  const right = frame.enTeteDroite.map((line) => ({ text: line, fontSize: 8.5, color: RIGHT_INK, alignment: 'right' }));
  return {
    columns: [
      { width: '*', stack: left },
      { width: 108, stack: [middle] },
      { width: '*', stack: right },
    ],
    columnGap: 10,
    margin: [0, 0, 0, 10],
  };
}

function double_rule(u: number): PdfNode {
  return {
    canvas: [
      { type: 'line', x1: 0, y1: 0.75, x2: u, y2: 0.75, lineWidth: 1.5, lineColor: BLUE },
      { type: 'line', x1: 0, y1: 3.75, x2: u, y2: 3.75, lineWidth: 0.8, lineColor: GOLD },
    ],
    margin: [0, 0, 0, 14],
  };
}

/** "A4 Paysage · Page 2 sur 3" */
export function footer_text(orientation: Orientation, page: number, count: number): string {
  return `${SHORT_LABEL[orientation]} · Page ${page} sur ${count}`;
}

export function pdf_description(doc: A4Document, frame: DocumentFrame, tailOnNextPage = false): PdfDescription {
  const orientation: Orientation = doc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const u = USABLE_WIDTH[orientation];
  const content: PdfNode[] = [stripe(u), header(frame), double_rule(u)];
  const subtitle = doc.sousTitre ?? '';
  content.push({ text: frame.titre, style: 'titre', alignment: 'center', margin: [0, 0, 0, subtitle ? 4 : 12] });
  if (subtitle) content.push({ text: subtitle, alignment: 'center', fontSize: 8.5, color: SLATE, margin: [0, 0, 0, 12] });
  content.push(...pair_rows(doc.pairesFiche ?? [], orientation));
  if (doc.entetes.length > 0) content.push(...pdf_table(doc, orientation, tailOnNextPage));
  content.push(...(doc.sections ?? []).map(section_block));
  if (frame.sommeEnLettres) content.push(amount_in_words_block(frame.sommeEnLettres));
  if (doc.signable && frame.signature) content.push(signature_block(frame.signature));
  return {
    pageSize: 'A4',
    pageOrientation: orientation,
    pageMargins: PAGE_MARGINS,
    defaultStyle: { font: 'Roboto', fontSize: BASE_FONT[orientation], color: INK },
    styles: { titre: { fontSize: 13.5, bold: true, color: INK } },
    footer: (page, count) => ({
      columns: [
        { text: '', fontSize: 7.5, color: MUTED },
        { text: footer_text(orientation, page, count), alignment: 'right', fontSize: 7.5, color: MUTED },
      ],
      margin: FOOTER_MARGINS,
    }),
    content,
  };
}
