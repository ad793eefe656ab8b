// Boxed blocks of the PDF: pair boxes, sections, amount in words, signature.
import { with_full_stop } from './words';
import type { CardPair, DocumentFrame, Orientation, Section, SignatureBlock } from './model';
import {
  AMOUNT_FILL,
  BLUE,
  BOX_LINE,
  GOLD,
  INK,
  LEGAL_FILL,
  MUTED,
  PAIRS_PER_ROW,
  PALE,
  SLATE,
} from './pdf_style';
import type { PdfNode, PdfTableLayout } from './pdf_types';

/** A one-cell table's lines and padding (left, right, top, bottom). */
export function box_layout(width: number, color: string, pad: [number, number, number, number]): PdfTableLayout {
  return {
    hLineWidth: () => width,
    vLineWidth: () => width,
    hLineColor: () => color,
    vLineColor: () => color,
    paddingLeft: () => pad[0],
    paddingRight: () => pad[1],
    paddingTop: () => pad[2],
    paddingBottom: () => pad[3],
  };
}

function one_cell(content: PdfNode, fill: string, layout: PdfTableLayout, margin: number[]): PdfNode {
  return {
    table: { widths: ['*'], body: [[{ ...(typeof content === 'string' ? { text: content } : content), fillColor: fill }]] },
    layout,
    margin,
  };
}

function label(text: string): PdfNode {
  return { text: text.toUpperCase(), fontSize: 7.5, bold: true, color: SLATE, margin: [0, 0, 0, 2] };
}

function pair_box(pair: CardPair): PdfNode {
  const value = pair.estMontant
    ? { text: pair.valeur, fontSize: 9.5, bold: true, color: BLUE, alignment: 'right' }
    : { text: pair.valeur, fontSize: 9.5, color: INK, alignment: 'left' };
  return one_cell(
    { stack: [label(pair.libelle), value] },
    pair.estMontant ? AMOUNT_FILL : PALE,
    box_layout(0.65, BOX_LINE, [6, 6, 5, 5]),
    [0, 0, 0, 0],
  );
}

function wide_box(pair: CardPair): PdfNode {
  return one_cell(
    { stack: [label(pair.libelle), { text: pair.valeur, fontSize: 9.2, color: INK }] },
    PALE,
    box_layout(0.65, BOX_LINE, [7, 7, 5, 5]),
    [0, 0, 0, 6],
  );
}

export function pair_rows(pairs: readonly CardPair[], orientation: Orientation): PdfNode[] {
  const perRow = PAIRS_PER_ROW[orientation];
  const out: PdfNode[] = [];
  let row: PdfNode[] = [];
  const close = () => {
    if (row.length === 0) return;
    while (row.length < perRow) row.push({ text: '' });
    out.push({ columns: row.map((c) => ({ width: '*', stack: [c] })), columnGap: 8, margin: [0, 0, 0, 6] });
    row = [];
  };
  for (const pair of pairs) {
    if (pair.pleineLargeur) {
      close();
      out.push(wide_box(pair));
      continue;
    }
    row.push(pair_box(pair));
    if (row.length === perRow) close();
  }
  close();
  return out;
}

export function section_block(section: Section): PdfNode {
  const stack: PdfNode[] = [
    { text: section.titre, bold: true, fontSize: 10.5, color: BLUE, margin: [0, 0, 0, 4] },
    ...section.paragraphes.map((p) => ({ text: p, fontSize: 9, lineHeight: 1.35, margin: [0, 0, 0, 4] })),
  ];
  if (section.points && section.points.length > 0) {
    stack.push({ ul: section.points, fontSize: 8.8, lineHeight: 1.3, margin: [8, 2, 0, 4] });
  }
  const margin = [0, 3, 0, 7];
  if (section.encadre === 'simple') {
    return one_cell({ stack }, PALE, box_layout(0.75, BOX_LINE, [8, 8, 6, 6]), margin);
  }
  if (section.encadre === 'juridique') {
    return one_cell({ stack }, LEGAL_FILL, box_layout(0.75, GOLD, [8, 8, 6, 6]), margin);
  }
  return { stack, margin };
}

export function amount_in_words_block(words: NonNullable<DocumentFrame['sommeEnLettres']>): PdfNode {
  const text = {
    text: [
      { text: words.intitule, bold: true, color: BLUE },
      { text: with_full_stop(words.texte), bold: true, color: INK },
    ],
    fontSize: 9.2,
  };
  return one_cell(text, AMOUNT_FILL, box_layout(0.8, BLUE, [8, 8, 6, 6]), [0, 6, 0, 6]);
}

function centred_row(nodes: PdfNode[]): PdfNode {
  return { columns: [{ width: '*', text: '' }, ...nodes, { width: '*', text: '' }], columnGap: 8, margin: [0, 2, 0, 6] };
}

/** Names the signature's first line, so that a rendering can tell where it landed. */
export const SIGNATURE_START = 'debut-signature';

export function signature_block(sig: SignatureBlock): PdfNode {
  const stack: PdfNode[] = [
    { id: SIGNATURE_START, text: sig.lieuDate, fontSize: 8.5, color: SLATE, margin: [0, 0, 0, 5] },
    { text: sig.fonction, bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
  ];
  const images: PdfNode[] = [];
  if (sig.imageSignature) images.push({ width: 'auto', image: sig.imageSignature, fit: [105, 64] });
  if (sig.imageCachet) images.push({ width: 'auto', image: sig.imageCachet, fit: [72, 72] });
  if (images.length > 0) {
    stack.push(centred_row(images), { text: sig.mention, fontSize: 7, italics: true, color: '#64748B' });
  } else {
    stack.push({ text: sig.mention, fontSize: 8, color: MUTED, margin: [0, 18, 0, 32] });
  }
  if (sig.signataire) stack.push({ text: sig.signataire, bold: true, fontSize: 10, color: BLUE });
  return {
    columns: [{ width: '*', text: '' }, { width: 240, stack, alignment: 'center' }],
    unbreakable: true,
    margin: [0, 18, 0, 0],
  };
}
