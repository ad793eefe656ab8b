import { describe, expect, it } from 'vitest';
import { date_part, is_double_tap } from './date_input';

describe('date box parts', () => {
  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])('caret at %i selects %j', (caret, part) => expect(date_part(caret)).toEqual(part));

  it.each([
    [1000, 1319, true],
    [1000, 1320, false],
    [-Infinity, 5, false],
    [1000, 900, false],
  ])('taps at %d then %d: double is %s', (a, b, double) => expect(is_double_tap(a, b)).toBe(double));
});
