// Light or dark theme, remembered for the device and for each account. The
// device-wide choice wins, so the last theme used is the one the next start
// shows, whoever signs in.
import { devicePrefs, type KeyValueStore } from './prefs';

export type Theme = 'clair' | 'sombre';

const THEME_KEY = 'veldor-theme';

function valid(value: string | null): value is Theme {
  return value === 'clair' || value === 'sombre';
}

export function read_theme(accountId?: string, prefs: KeyValueStore = devicePrefs): Theme {
  try {
    const global = prefs.getItem(THEME_KEY);
    if (valid(global)) return global;
    if (accountId) {
      const own = prefs.getItem(`${THEME_KEY}-${accountId}`);
      if (valid(own)) return own;
    }
  } catch {
    // Unreadable preferences: the light theme.
  }
  return 'clair';
}

export function save_theme(theme: Theme, accountId?: string, prefs: KeyValueStore = devicePrefs): void {
  try {
    prefs.setItem(THEME_KEY, theme);
    if (accountId) prefs.setItem(`${THEME_KEY}-${accountId}`, theme);
  } catch {
    // A theme that cannot be kept is simply not kept.
  }
}

/** Sets the theme on the whole window; the style sheet keys its colours on it. */
export function apply_theme(theme: Theme, root: HTMLElement = document.documentElement): void {
  root.dataset.theme = theme;
  root.style.colorScheme = theme === 'sombre' ? 'dark' : 'light';
}

export function other_theme(theme: Theme): Theme {
  return theme === 'clair' ? 'sombre' : 'clair';
}
