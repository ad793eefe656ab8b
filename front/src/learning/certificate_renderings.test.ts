import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { certificate_pdf_description } from './certificate_pdf';
import { certificate_print_html } from './certificate_print';
import { ISSUER } from './issuer';
import { certificate_texts, type TrainingResult } from './learning_core';

const STORED: TrainingResult = {
  id: 'x',
  apprenant_id: 'Awa <b>Diallo</b>',
  module_id: 'module4',
  etat: 'reussi',
  note: 16,
  date_reussite: '02/12/2026',
  date_delivrance: '02/12/2026',
  reference: 'CERT-SLV-MODULE4-0042',
};

beforeAll(loadCore);

/** Every text of a PDF description, in order. */
function texts(node: unknown): string[] {
  if (typeof node === 'string') return [node];
  if (Array.isArray(node)) return node.flatMap(texts);
  if (node && typeof node === 'object') {
    return Object.entries(node).flatMap(([k, v]) => (typeof v === 'string' ? (k === 'text' ? [v] : []) : texts(v)));
  }
  return [];
}

describe('certificate renderings', () => {
  const texts_of_stored = () => certificate_texts('module4', 'Awa <b>Diallo</b>', STORED, '10/12/2026');

  it('writes the PDF with the pass mark in brackets, the issuer and its three images', () => {
    const t = texts_of_stored();
    for (const orientation of ['portrait', 'landscape'] as const) {
      const d = certificate_pdf_description(t, orientation, ISSUER);
      expect(d.pageOrientation).toBe(orientation);
      expect(d.pageMargins).toEqual([36, 32, 36, 40]);
      const all = texts(d.content);
      expect(all).toContain('Réf. : CERT-SLV-MODULE4-0042');
      expect(all).toContain('Awa <b>Diallo</b>');
      expect(all.find((s) => s.startsWith('VELDOR certifie que'))).toMatch(/avec la note vérifiée de 16\/20 \(seuil requis : 14\/20\)\.$/);
      expect(all).toContain(`WhatsApp officiel : ${ISSUER.telephone}`);
      const images = JSON.stringify(d.content).match(/data:image\/png;base64,/g) ?? [];
      expect(images).toHaveLength(3);
      expect(texts(d.footer(1, 1).columns)).toEqual([
        `VELDOR — ${ISSUER.slogan} · ${ISSUER.telephone}`,
        'Réf. CERT-SLV-MODULE4-0042 · Page 1 sur 1',
      ]);
    }
  });

  it('escapes every data text of the print page and ends the body at the mark', () => {
    const t = texts_of_stored();
    const html = certificate_print_html(t, 'landscape', ISSUER);
    expect(html).toContain('@page { size: A4 landscape; margin: 12mm; }');
    expect(html).toContain('Awa &lt;b&gt;Diallo&lt;/b&gt;');
    expect(html).not.toContain('<b>Diallo');
    expect(html).toMatch(/avec la note vérifiée de 16\/20\.<\/p>/);
    expect(html).not.toContain('seuil requis');
  });
});
