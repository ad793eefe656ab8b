// Device preferences (kept across restarts) and launch-scoped values (kept
// until the window closes). A web view may refuse storage (private mode, a
// full disk, a locked-down profile): reads then answer null and writes are
// dropped, as the application treats every preference as optional. What must
// not be lost (a collaborator's drafts) is written with `writeItem`, which
// says whether the value was kept.

export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** A store whose writes can also be checked. */
export interface CheckedStore extends KeyValueStore {
  /** False when the value could not be kept (storage full, refused or missing). */
  writeItem(key: string, value: string): boolean;
}

/** A store that never throws, over `backing` when it can be reached. */
export function safeStore(backing: () => KeyValueStore | null | undefined): CheckedStore {
  const reach = (): KeyValueStore | null => {
    try {
      return backing() ?? null;
    } catch {
      return null;
    }
  };
  return {
    getItem(key) {
      try {
        return reach()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    setItem(key, value) {
      try {
        reach()?.setItem(key, value);
      } catch {
        // Ignored: a preference that cannot be kept is simply not kept.
      }
    },
    writeItem(key, value) {
      try {
        const store = reach();
        if (store === null) return false;
        store.setItem(key, value);
        return true;
      } catch {
        return false;
      }
    },
    removeItem(key) {
      try {
        reach()?.removeItem(key);
      } catch {
        // Ignored, as above.
      }
    },
  };
}

/** A store in memory: tests, and a fallback nobody notices. `full()` makes checked writes fail. */
export function memoryStore(
  initial: Record<string, string> = {},
  full: () => boolean = () => false,
): CheckedStore & {
  entries(): Record<string, string>;
} {
  const map = new Map(Object.entries(initial));
  return {
    getItem: (key) => map.get(key) ?? null,
    setItem: (key, value) => void map.set(key, String(value)),
    removeItem: (key) => void map.delete(key),
    writeItem: (key, value) => !full() && (map.set(key, String(value)), true),
    entries: () => Object.fromEntries(map),
  };
}

export const devicePrefs: CheckedStore = safeStore(() =>
  typeof localStorage === 'undefined' ? null : localStorage,
);

export const launchValues: KeyValueStore = safeStore(() =>
  typeof sessionStorage === 'undefined' ? null : sessionStorage,
);

/** Parses a JSON preference; anything unreadable is null. */
export function readJson(store: KeyValueStore, key: string): unknown {
  const text = store.getItem(key);
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
