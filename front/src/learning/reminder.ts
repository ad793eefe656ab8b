// The reminder dot: due when no manifest could be read for 720 hours, counted
// from the first start on this device when there never was one.
import type { KeyValueStore } from '../shell/prefs';

export const LAST_CHECK_KEY = 'veldor-last-update-check-ms';
export const ANCHOR_KEY = 'veldor-update-anchor-init-ms';
export const REMINDER_AFTER_MS = 2_592_000_000;
/** The shell evaluates the reminder again this often. */
export const REMINDER_EVERY_MS = 60_000;

function positive_ms(prefs: KeyValueStore, key: string): number | null {
  const text = prefs.getItem(key);
  if (text === null || text.trim() === '') return null;
  const value = Number(text);
  return Number.isFinite(value) && value > 0 ? value : null;
}

/** Whether the dot shows; the first evaluation on a device sets the anchor. */
export function update_reminder_due(prefs: KeyValueStore, now: number): boolean {
  try {
    const last = positive_ms(prefs, LAST_CHECK_KEY);
    if (last !== null) return now - last > REMINDER_AFTER_MS;
    if (prefs.getItem(ANCHOR_KEY) === null) {
      prefs.setItem(ANCHOR_KEY, String(now));
      return false;
    }
    const anchor = positive_ms(prefs, ANCHOR_KEY);
    return anchor !== null && now - anchor > REMINDER_AFTER_MS;
  } catch {
    return false;
  }
}

/** The instant of the last readable manifest, if one is stored. */
export function last_check_ms(prefs: KeyValueStore): number | null {
  return positive_ms(prefs, LAST_CHECK_KEY);
}
