import { describe, expect, it, vi } from 'vitest';
import { close_open_calendar, register_open_calendar } from './calendar_back';

describe('Back and the calendar panel', () => {
  it('closes the open panel, then lets Back go on once it is gone', () => {
    expect(close_open_calendar()).toBe(false);
    const close = vi.fn();
    const gone = register_open_calendar(close);
    expect(close_open_calendar()).toBe(true);
    expect(close).toHaveBeenCalledTimes(1);
    gone();
    expect(close_open_calendar()).toBe(false);
  });

  it('keeps one panel open: a second one closes the first', () => {
    const first = vi.fn();
    const second = vi.fn();
    const firstGone = register_open_calendar(first);
    const secondGone = register_open_calendar(second);
    expect(first).toHaveBeenCalledTimes(1);
    // The first unmounting late must not forget the second.
    firstGone();
    expect(close_open_calendar()).toBe(true);
    expect(second).toHaveBeenCalledTimes(1);
    secondGone();
  });
});
