import { describe, expect, it } from 'vitest';
import { clamp_year, date_text, month_cells } from './calendar_panel';

describe('calendar panel', () => {
  it.each([
    [1915, 1920],
    [2055, 2050],
    [1987, 1987],
  ])('keeps year %i at %i', (y, shown) => expect(clamp_year(y)).toBe(shown));

  it('starts weeks on Monday', () => {
    // 1 February 2026 is a Sunday: six blanks, then 28 days.
    const cells = month_cells(2026, 1);
    expect(cells.slice(0, 7)).toEqual([null, null, null, null, null, null, 1]);
    expect(cells.length).toBe(6 + 28);
  });

  it('writes JJ/MM/AAAA', () => expect(date_text(2026, 2, 7)).toBe('07/03/2026'));
});
