// The owner set-up form: its defaults, its draft (never the PIN), the checks
// before creation and the profile it produces.
import { country_by_code, country_mentions, DEFAULT_COUNTRY_CODE } from '../shell/settings/countries';
import { devicePrefs, isRecord, readJson, type KeyValueStore } from '../shell/prefs';
import type { Structure } from './account_store';
import { is_six_digits } from './pin';
import { SETUP_BAD_PIN, SETUP_NO_IDENTIFIANT } from './texts';

export const SETUP_DRAFT_KEY = 'veldor-assistant-draft-v1';

export interface SetupFields {
  etape: 1 | 2;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export function setup_defaults(): SetupFields {
  return {
    etape: 1,
    identifiant: 'proprietaire',
    nomOrganisme: '',
    paysCode: DEFAULT_COUNTRY_CODE,
    villeSignature: 'Brazzaville',
    signataireNom: '',
    signataireFonction: 'Le Directeur',
  };
}

const TEXT_FIELDS = [
  'identifiant',
  'nomOrganisme',
  'paysCode',
  'villeSignature',
  'signataireNom',
  'signataireFonction',
] as const;

/** The stored draft over the defaults; each value is taken only when its type is right. */
export function read_setup_draft(prefs: KeyValueStore = devicePrefs): SetupFields {
  const fields = setup_defaults();
  const draft = readJson(prefs, SETUP_DRAFT_KEY);
  if (!isRecord(draft)) return fields;
  if (draft.etape === 1 || draft.etape === 2) fields.etape = draft.etape;
  for (const key of TEXT_FIELDS) {
    const value = draft[key];
    if (typeof value === 'string') fields[key] = value;
  }
  return fields;
}

/** Rewrites the whole draft; the PIN is not a field of it. */
export function write_setup_draft(fields: SetupFields, prefs: KeyValueStore = devicePrefs): void {
  const draft: Record<string, string | number> = { etape: fields.etape };
  for (const key of TEXT_FIELDS) draft[key] = fields[key];
  prefs.setItem(SETUP_DRAFT_KEY, JSON.stringify(draft));
}

export function clear_setup_draft(prefs: KeyValueStore = devicePrefs): void {
  prefs.removeItem(SETUP_DRAFT_KEY);
}

/** The first failed rule, or null when the account may be created. */
export function check_setup(identifiant: string, pin: string): string | null {
  if (identifiant.trim() === '') return SETUP_NO_IDENTIFIANT;
  if (!is_six_digits(pin)) return SETUP_BAD_PIN;
  return null;
}

/** The first organisation profile, with the set-up's own fallbacks for empty fields. */
export function setup_structure(fields: SetupFields): Structure {
  const country = country_by_code(fields.paysCode);
  const or = (text: string, fallback: string) => (text.trim() === '' ? fallback : text.trim());
  return {
    nomOrganisme: or(fields.nomOrganisme, 'Mon Entreprise'),
    niveaux: [],
    paysCode: country.code,
    devise: country.deviseAffichee,
    mentionsDroite: country_mentions(country),
    villeSignature: or(fields.villeSignature, 'Brazzaville'),
    signataireTitre: '',
    signataireNom: fields.signataireNom.trim(),
    signataireFonction: or(fields.signataireFonction, 'Le Responsable'),
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}
