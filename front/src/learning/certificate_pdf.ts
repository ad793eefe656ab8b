// The PDF writer's description of a certificate or a diploma: a single page
// with the issuer's header, the award, a summary table and the signed and
// stamped block.
import type { Orientation } from '../documents/model';
import { BLUE, GOLD } from '../documents/pdf_style';
import type { PdfDescription, PdfNode } from '../documents/pdf_types';
import type { Issuer } from './issuer';
import type { CertificateTexts } from './learning_core';

const MARGINS: [number, number, number, number] = [36, 32, 36, 40];
const FOOTER_MARGINS: [number, number, number, number] = [36, 8, 36, 14];
const CONTENT_WIDTH: Record<Orientation, number> = { portrait: 523, landscape: 770 };
const INK = '#111318';
const SLATE = '#475569';
const RIGHT_INK = '#334155';
const MUTED = '#5A6070';
const LINE = '#94A3B8';
const LABEL_FILL = '#F8FAFC';
const SIGNATURE_WIDTH = 270;

function stripe(w: number): PdfNode {
  const blue = Math.round(0.74 * w);
  return {
    canvas: [
      { type: 'rect', x: 0, y: 0, w: blue, h: 8, color: BLUE },
      { type: 'rect', x: blue, y: 0, w: w - blue, h: 8, color: GOLD },
    ],
    margin: [0, 0, 0, 14],
  };
}

function header(t: CertificateTexts, issuer: Issuer): PdfNode {
  return {
    columns: [
      {
        width: '*',
        stack: [
          { text: issuer.nom, fontSize: 16, bold: true, color: BLUE },
          { text: issuer.slogan, fontSize: 8.5, italics: true, color: SLATE },
          { text: `WhatsApp officiel : ${issuer.telephone}`, fontSize: 8.5, color: RIGHT_INK, margin: [0, 3, 0, 0] },
        ],
      },
      { width: 130, stack: [{ image: issuer.logo, fit: [120, 60], alignment: 'center' }] },
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${t.reference}`, fontSize: 9, bold: true },
          { text: `Réussite : ${t.dateReussite}`, fontSize: 8.5, color: RIGHT_INK },
          { text: `Délivré le : ${t.dateDelivrance}`, fontSize: 8.5, color: RIGHT_INK },
        ],
      },
    ],
    margin: [0, 0, 0, 12],
  };
}

function double_rule(w: number): PdfNode {
  return {
    canvas: [
      { type: 'line', x1: 0, y1: 0.9, x2: w, y2: 0.9, lineWidth: 1.8, lineColor: BLUE },
      { type: 'line', x1: 0, y1: 3.9, x2: w, y2: 3.9, lineWidth: 0.9, lineColor: GOLD },
    ],
    margin: [0, 0, 0, 20],
  };
}

function summary(t: CertificateTexts): PdfNode {
  return {
    table: {
      widths: ['38%', '*'],
      body: t.tableau.map(([label, value]) => [
        { text: label, bold: true, fillColor: LABEL_FILL },
        { text: value },
      ]),
    },
    layout: {
      hLineWidth: () => 0.75,
      vLineWidth: () => 0.75,
      hLineColor: () => LINE,
      vLineColor: () => LINE,
      paddingLeft: () => 8,
      paddingRight: () => 8,
      paddingTop: () => 6,
      paddingBottom: () => 6,
    },
    margin: [20, 0, 20, 20],
  };
}

function signature_block(t: CertificateTexts, issuer: Issuer): PdfNode {
  return {
    unbreakable: true,
    columns: [
      { width: '*', text: '' },
      {
        width: SIGNATURE_WIDTH,
        alignment: 'center',
        stack: [
          { text: `Fait à ${issuer.ville}, le ${t.dateDelivrance}`, fontSize: 9, color: SLATE, margin: [0, 0, 0, 4] },
          { text: `POUR ${issuer.nom}`, fontSize: 8.5, bold: true, color: BLUE },
          { text: issuer.titreSignataire, fontSize: 12, bold: true, margin: [0, 2, 0, 8] },
          {
            columns: [
              { width: '*', text: '' },
              { width: 'auto', image: issuer.signature, fit: [118, 76] },
              { width: 'auto', image: issuer.cachet, fit: [94, 94] },
              { width: '*', text: '' },
            ],
            columnGap: 10,
            margin: [0, 0, 0, 8],
          },
          {
            canvas: [{ type: 'line', x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: GOLD }],
            margin: [0, 0, 0, 6],
          },
          { text: issuer.nomSignataire, fontSize: 11.5, bold: true, color: BLUE },
        ],
      },
    ],
  };
}

export function certificate_pdf_description(t: CertificateTexts, orientation: Orientation, issuer: Issuer): PdfDescription {
  const w = CONTENT_WIDTH[orientation];
  return {
    pageSize: 'A4',
    pageOrientation: orientation,
    pageMargins: MARGINS,
    defaultStyle: { font: 'Roboto', fontSize: 10, color: INK },
    styles: { titre: { fontSize: 17, bold: true, color: BLUE } },
    footer: () => ({
      columns: [
        { width: '*', text: `${issuer.nom} — ${issuer.slogan} · ${issuer.telephone}`, fontSize: 7.5, color: MUTED },
        { width: 'auto', text: `Réf. ${t.reference} · Page 1 sur 1`, alignment: 'right', fontSize: 7.5, color: MUTED },
      ],
      margin: FOOTER_MARGINS,
    }),
    content: [
      stripe(w),
      header(t, issuer),
      double_rule(w),
      { text: t.titre, style: 'titre', alignment: 'center', margin: [0, 0, 0, 10] },
      { text: 'Décerné à', fontSize: 11, color: MUTED, alignment: 'center', margin: [0, 0, 0, 4] },
      { text: t.apprenant, fontSize: 20, bold: true, alignment: 'center', margin: [0, 0, 0, 14] },
      { text: t.corpsPdf, fontSize: 11.5, lineHeight: 1.5, alignment: 'center', margin: [20, 0, 20, 18] },
      summary(t),
      signature_block(t, issuer),
    ],
  };
}
