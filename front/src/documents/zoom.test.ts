import { describe, expect, it } from 'vitest';
import { clamp_zoom, fit_page, fit_width } from './zoom';

describe('sheet zoom', () => {
  it.each([
    [1280, 794, 1],
    [390, 794, 0.4660],
    [100, 794, 0.3023],
  ])('fits a %i px stage to a %i px sheet at %f', (stage, sheet, zoom) => {
    expect(fit_width(stage, sheet)).toBeCloseTo(zoom, 4);
  });

  it('fits the whole page by its larger side', () => {
    expect(fit_page(1180, 500, 794, 1123)).toBeCloseTo(480 / 1123, 4);
  });

  it.each([
    [5, 2],
    [0.01, 0.2],
    [Number.NaN, 1],
    [0.123456, 0.2],
    [1.234567, 1.2346],
  ])('keeps %f as %f', (z, kept) => {
    expect(clamp_zoom(z)).toBe(kept);
  });
});
