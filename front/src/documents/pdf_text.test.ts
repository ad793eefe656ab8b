import { describe, expect, it } from 'vitest';
import { pdf_cell_text } from './pdf_text';

describe('table cell texts in the PDF', () => {
  it.each(['15 000 FCFA', '13/12/2026', 'COT-2026-0869', '+242 06 111 22 33'])('keeps %s on one line', (text) => {
    expect(pdf_cell_text(text)).toEqual({ text, noWrap: true });
  });

  it('lets a fingerprint and a "<table>:<id>" target break, without changing what they read', () => {
    const hash = 'a3'.repeat(32);
    const target = 'module5:0b9e6d1c-7a52-4f0e-9c1b-2d5e8f3a6b7c';
    for (const text of [hash, target, `cible ${target}`]) {
      const out = pdf_cell_text(text);
      expect(out.noWrap).toBeUndefined();
      expect(out.text.replace(/\u200b/g, '')).toBe(text);
      expect(out.text).toContain('\u200b');
    }
  });

  it('keeps an amount inside a sentence together', () => {
    const out = pdf_cell_text('Total encaissé : 421 000 FCFA · Reste à recouvrer : 59 000 FCFA · Total : 3');
    expect(out.text).toBe('Total encaissé : 421\u00a0000\u00a0FCFA · Reste à recouvrer : 59\u00a0000\u00a0FCFA · Total : 3');
    expect(pdf_cell_text('Dons reçus 5 FCFA').text).toBe('Dons reçus 5\u00a0FCFA');
  });

  it('leaves ordinary words alone', () => {
    expect(pdf_cell_text('Bloc A · Carrefour Principal')).toEqual({ text: 'Bloc A · Carrefour Principal' });
  });
});
