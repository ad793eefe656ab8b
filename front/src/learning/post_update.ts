// The one-time card after an upgrade: decided at start-up, shown at every
// start until the owner acknowledges it.
import { compare_versions } from '../core';
import type { KeyValueStore } from '../shell/prefs';

export const LAST_SEEN_KEY = 'veldor-last-seen-app-version';
export const WELCOME_KEY = 'veldor-post-update-welcome-version';

/** The version whose card is due, or null. A first start on a device shows none. */
export function post_update_card_version(prefs: KeyValueStore, running: string): string | null {
  try {
    if (prefs.getItem(WELCOME_KEY) === running) return running;
    const seen = prefs.getItem(LAST_SEEN_KEY);
    if (seen !== null && seen !== running && compare_versions(seen, running) < 0) {
      prefs.setItem(LAST_SEEN_KEY, running);
      prefs.setItem(WELCOME_KEY, running);
      return running;
    }
    prefs.setItem(LAST_SEEN_KEY, running);
  } catch {
    // Preferences out of reach: no card.
  }
  return null;
}

export function acknowledge_post_update(prefs: KeyValueStore, running: string): void {
  prefs.removeItem(WELCOME_KEY);
  prefs.setItem(LAST_SEEN_KEY, running);
}
