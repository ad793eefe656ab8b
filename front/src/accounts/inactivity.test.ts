import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { InactivityWatch, PRINCIPAL_LIMIT_MS, SECONDARY_LIMIT_MS, type ExpiryCause } from './inactivity';

const MINUTE = 60_000;

let expired: ExpiryCause[];
let watch: InactivityWatch;

function startWatch(limitMs = PRINCIPAL_LIMIT_MS): void {
  watch = new InactivityWatch({ limitMs, onExpire: (cause) => expired.push(cause) });
  watch.start();
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-11-20T08:00:00Z'));
  expired = [];
});

afterEach(() => {
  watch.stop();
  vi.useRealTimers();
});

describe('inactivity lock', () => {
  it('locks within one check period after 15 minutes without input', () => {
    startWatch();
    vi.advanceTimersByTime(PRINCIPAL_LIMIT_MS - 1);
    expect(expired).toEqual([]);
    vi.advanceTimersByTime(15_000);
    expect(expired).toEqual(['inactivite']);
  });

  it('counts from the last key or pointer press', () => {
    startWatch();
    vi.advanceTimersByTime(14 * MINUTE);
    watch.activity();
    vi.advanceTimersByTime(14 * MINUTE);
    expect(expired).toEqual([]);
    vi.advanceTimersByTime(MINUTE + 15_000);
    expect(expired).toEqual(['inactivite']);
  });

  it('expires once, then stays quiet until started again', () => {
    startWatch();
    vi.advanceTimersByTime(60 * MINUTE);
    expect(expired).toEqual(['inactivite']);
    expect(watch.running).toBe(false);
  });

  it('uses the five-minute limit of a secondary device', () => {
    startWatch(SECONDARY_LIMIT_MS);
    vi.advanceTimersByTime(5 * MINUTE + 15_000);
    expect(expired).toEqual(['inactivite']);
  });

  it('does nothing once stopped', () => {
    startWatch();
    watch.stop();
    vi.advanceTimersByTime(60 * MINUTE);
    watch.visibilityChanged(true);
    watch.visibilityChanged(false);
    expect(expired).toEqual([]);
  });
});

describe('background lock', () => {
  // Hidden windows get their timers suspended: only the clock moves.
  it.each([
    [16, ['arriere_plan']],
    [15, ['arriere_plan']],
    [10, []],
  ])('hidden %i minutes with timers suspended', (minutes, expected) => {
    startWatch();
    watch.visibilityChanged(true);
    vi.setSystemTime(Date.now() + minutes * MINUTE);
    watch.visibilityChanged(false);
    expect(expired).toEqual(expected);
  });

  it('forgets a short absence', () => {
    startWatch();
    watch.visibilityChanged(true);
    vi.setSystemTime(Date.now() + 10 * MINUTE);
    watch.visibilityChanged(false);
    watch.activity();
    vi.setSystemTime(Date.now() + 10 * MINUTE);
    watch.visibilityChanged(false);
    expect(expired).toEqual([]);
  });
});
