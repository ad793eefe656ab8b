// The organisation profile: its defaults, how a stored profile is read back
// over them, and what choosing a country changes.
import type { Structure } from '../../accounts/account_store';
import { isRecord } from '../prefs';
import { country_by_code, country_mentions, DEFAULT_COUNTRY_CODE } from './countries';

export function default_structure(): Structure {
  const country = country_by_code(DEFAULT_COUNTRY_CODE);
  return {
    nomOrganisme: 'Mon Entreprise',
    niveaux: [],
    paysCode: country.code,
    devise: country.deviseAffichee,
    mentionsDroite: country_mentions(country),
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: '',
    signataireFonction: 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}

const TEXT_KEYS = [
  'nomOrganisme',
  'paysCode',
  'devise',
  'mentionsDroite',
  'villeSignature',
  'signataireTitre',
  'signataireNom',
  'signataireFonction',
] as const;
const FLAG_KEYS = ['afficherLogo', 'apposerSignature', 'apposerCachet'] as const;
const IMAGE_KEYS = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;

/**
 * The defaults overlaid by the stored fields. A field of the wrong type is
 * treated as missing, so a damaged row can never break a screen.
 */
export function overlay_structure(stored: unknown): Structure {
  const profile = default_structure();
  if (!isRecord(stored)) return profile;
  for (const key of TEXT_KEYS) {
    const value = stored[key];
    if (typeof value === 'string') profile[key] = value;
  }
  for (const key of FLAG_KEYS) {
    const value = stored[key];
    if (typeof value === 'boolean') profile[key] = value;
  }
  for (const key of IMAGE_KEYS) {
    const value = stored[key];
    if (typeof value === 'string') profile[key] = value;
  }
  const levels = stored.niveaux;
  if (Array.isArray(levels)) profile.niveaux = levels.filter((l): l is string => typeof l === 'string');
  return profile;
}

/** Choosing a country sets its currency and rewrites the mentions (manual ones included). */
export function with_country(profile: Structure, code: string): Structure {
  const country = country_by_code(code);
  return {
    ...profile,
    paysCode: country.code,
    devise: country.deviseAffichee,
    mentionsDroite: country_mentions(country),
  };
}
