import { describe, expect, it } from 'vitest';
import { column_needs, fit_widths } from './column_widths';
import { DRAW_WHOLE_UP_TO, visible_slice } from './visible_rows';

describe('rows drawn near the screen', () => {
  it('draws a short list whole, without spacers', () => {
    expect(visible_slice(DRAW_WHOLE_UP_TO, -5000, 800, 40)).toEqual({ from: 0, to: DRAW_WHOLE_UP_TO, beforePx: 0, afterPx: 0 });
  });

  it.each([
    ['top of the page, list below the fold', 5000, 300, 0, 35],
    ['scrolled into the middle', 5000, -40_000, 985, 1035],
    ['scrolled past the end', 5000, -400_000, 4965, 5000],
  ])('%s', (_name, total, bodyTop, from, to) => {
    const slice = visible_slice(total, bodyTop, 800, 40);
    expect(slice.from).toBe(from);
    expect(slice.to).toBe(to);
    // The spacers always stand for every row not drawn.
    expect(slice.beforePx + (slice.to - slice.from) * 40 + slice.afterPx).toBe(total * 40);
  });
});

describe('desktop column widths', () => {
  const date = column_needs({ header: 'Date opération', cells: ['01/01/2026', '18/10/2026'] });
  const name = column_needs({ header: 'Ménage, parcelle ou tiers', cells: ['Famille Ménage Bloc 0 parcelle 1008'.repeat(2)] });

  it('shares extra room by wanted width', () => {
    const widths = fit_widths([date, name], 2 * (date.wanted + name.wanted));
    expect(widths[0]).toBeCloseTo(2 * date.wanted);
    expect(widths[1]).toBeCloseTo(2 * name.wanted);
  });

  it('takes a lack of room from the widest column and keeps short ones whole', () => {
    const available = date.wanted + name.wanted - 100;
    const [d, n] = fit_widths([date, name], available);
    expect(d).toBe(date.wanted);
    expect(d! + n!).toBeCloseTo(available, 0);
  });

  it('wraps short texts only when they cannot all stay on one line', () => {
    const amount = column_needs({ header: 'Montant', cells: ['120 000 FCFA', '5 000 FCFA'] });
    expect(fit_widths([amount, name], amount.whole + name.whole)[0]).toBe(amount.whole);
    const [narrow] = fit_widths([amount, name], amount.smallest + name.smallest + 10);
    expect(narrow).toBeLessThan(amount.whole);
    expect(narrow).toBeGreaterThanOrEqual(amount.smallest);
  });

  it('keeps the longest words whole in a window too narrow for them: the table scrolls sideways', () => {
    const place = column_needs({ header: 'Bloc / Avenue / Ruelle', cells: ['Bloc A · Carrefour Principal', 'Impasse des Manguiers-Bananiers'] });
    for (const available of [0.9 * (place.smallest + name.smallest), 60]) {
      expect(fit_widths([place, name], available)).toEqual([place.smallest, name.smallest]);
    }
  });

  it('never squeezes a date, a code or a phone number below its whole text', () => {
    const code = column_needs({ header: 'N° reçu', cells: ['EXEMPLE___ COT-2026-0869'] });
    const phone = column_needs({ header: 'Téléphone', cells: ['+242\u00a006\u00a0111\u00a022\u00a033'] });
    for (const column of [date, code, phone]) {
      expect(column.unbreakable).toBe(true);
      for (const room of [0.9 * (column.smallest + name.smallest), 60]) {
        expect(fit_widths([column, name], room)[0]).toBe(column.smallest);
      }
    }
    expect(date.smallest).toBeGreaterThanOrEqual(column_needs({ header: '', cells: ['18/10/2026'] }).wanted);
  });

  it('never cuts an amount: its whole text is its floor', () => {
    const amount = column_needs({ header: 'Montant', cells: ['1 250 000 FCFA'], unbreakable: true });
    expect(amount.smallest).toBe(amount.wanted);
    for (const room of [amount.smallest + name.smallest + 10, 100]) {
      expect(fit_widths([amount, name], room)[0]).toBe(amount.smallest);
    }
  });
});
