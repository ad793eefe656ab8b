// Form display preferences: the height of every input box and the gap under
// its label, one set per presentation (desktop, phone) and per account.
import { devicePrefs, isRecord, readJson, type KeyValueStore } from '../prefs';

export interface FormDisplay {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

export const HEIGHT_RANGE = { min: 40, max: 56 } as const;
export const GAP_RANGE = { min: 2, max: 16 } as const;

const DESKTOP_KEY = 'veldor-form-affichage';
const PHONE_KEY = 'veldor-form-affichage-android';
const DESKTOP_DEFAULTS: FormDisplay = { hauteurChampPx: 44, espacementLibellePx: 8 };
const PHONE_DEFAULTS: FormDisplay = { hauteurChampPx: 40, espacementLibellePx: 2 };
const SCHEMA_VERSION = 2;

export interface DisplayEnv {
  phone: boolean;
  prefs?: KeyValueStore;
  /** Where the values take effect; absent in tests. */
  root?: { style: { setProperty(name: string, value: string): void } };
}

export function form_display_defaults(phone: boolean): FormDisplay {
  return { ...(phone ? PHONE_DEFAULTS : DESKTOP_DEFAULTS) };
}

function keysFor(phone: boolean, accountId: string | undefined): string[] {
  const general = phone ? PHONE_KEY : DESKTOP_KEY;
  return accountId ? [general, `${general}-${accountId}`] : [general];
}

function clamp(value: number, range: { min: number; max: number }): number {
  return Math.min(range.max, Math.max(range.min, value));
}

// Missing, zero or not a number: the default; otherwise held in range.
function readNumber(value: unknown, fallback: number, range: { min: number; max: number }): number {
  const n = typeof value === 'number' ? value : Number.NaN;
  return clamp(Number.isFinite(n) && n !== 0 ? n : fallback, range);
}

export function read_form_display(accountId: string | undefined, env: DisplayEnv): FormDisplay {
  try {
    return readStored(accountId, env, env.prefs ?? devicePrefs);
  } catch {
    return form_display_defaults(env.phone);
  }
}

function readStored(accountId: string | undefined, env: DisplayEnv, prefs: KeyValueStore): FormDisplay {
  const defaults = form_display_defaults(env.phone);
  const [general, personal] = keysFor(env.phone, accountId);
  // The general key stands in only for an absent per-account one: an unreadable one gives the defaults.
  const key = personal !== undefined && prefs.getItem(personal) !== null ? personal : (general as string);
  const stored = readJson(prefs, key);
  if (!isRecord(stored)) return defaults;
  const values: FormDisplay = {
    hauteurChampPx: readNumber(stored.hauteurChampPx, defaults.hauteurChampPx, HEIGHT_RANGE),
    espacementLibellePx: readNumber(stored.espacementLibellePx, defaults.espacementLibellePx, GAP_RANGE),
  };
  // The old desktop values carried over to phones, never chosen there: compact them.
  if (
    env.phone &&
    values.hauteurChampPx === 44 &&
    values.espacementLibellePx === 8 &&
    stored.personnaliseParUtilisateur !== true
  ) {
    const compact = { ...PHONE_DEFAULTS, personnaliseParUtilisateur: false, versionSchema: SCHEMA_VERSION };
    for (const key of keysFor(env.phone, accountId)) prefs.setItem(key, JSON.stringify(compact));
    return form_display_defaults(true);
  }
  return values;
}

export function apply_form_display(
  values: FormDisplay,
  accountId: string | undefined,
  env: DisplayEnv,
): FormDisplay {
  const prefs = env.prefs ?? devicePrefs;
  const applied: FormDisplay = {
    hauteurChampPx: clamp(Math.round(values.hauteurChampPx) || HEIGHT_RANGE.min, HEIGHT_RANGE),
    espacementLibellePx: clamp(Math.round(values.espacementLibellePx) || GAP_RANGE.min, GAP_RANGE),
  };
  env.root?.style.setProperty('--champ-hauteur', `${applied.hauteurChampPx}px`);
  env.root?.style.setProperty('--libelle-ecart', `${applied.espacementLibellePx}px`);
  for (const key of keysFor(env.phone, accountId)) {
    const previous = readJson(prefs, key);
    const personalised = isRecord(previous) && previous.personnaliseParUtilisateur === true;
    prefs.setItem(
      key,
      JSON.stringify({
        ...applied,
        personnaliseParUtilisateur: personalised,
        versionSchema: SCHEMA_VERSION,
      }),
    );
  }
  return applied;
}
