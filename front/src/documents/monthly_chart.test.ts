import { describe, expect, it } from 'vitest';
import { axis_ticks, CHART_LEFT_OUT } from './monthly_chart';

describe('chart of the dues', () => {
  it.each([
    [0, [0]],
    [1, [0, 1]],
    [3, [0, 1, 2, 3]],
    [360000, [0, 100000, 200000, 300000, 400000]],
    [120000, [0, 50000, 100000, 150000]],
    [50000, [0, 20000, 40000, 60000]],
    [1000000, [0, 250000, 500000, 750000, 1000000]],
    [7, [0, 2, 4, 6, 8]],
  ])('puts round steps on an axis up to %i', (max, ticks) => {
    expect(axis_ticks(max)).toEqual(ticks);
  });

  it('names the records it leaves out, only when there are some', () => {
    expect(CHART_LEFT_OUT(0, 0)).toBe('');
    expect(CHART_LEFT_OUT(2, 0)).toBe('Non comptés dans ce graphique : 2 dossier(s) sans date.');
    expect(CHART_LEFT_OUT(0, 1)).toBe('Non comptés dans ce graphique : 1 dossier(s) au montant illisible (décimales ou texte).');
  });
});
