import { describe, expect, it } from 'vitest';
import { memoryStore } from '../shell/prefs';
import {
  check_setup,
  read_setup_draft,
  setup_defaults,
  setup_structure,
  write_setup_draft,
  SETUP_DRAFT_KEY,
} from './setup_form';

describe('set-up checks', () => {
  it.each([
    ['', '123456', "L'identifiant Propriétaire est obligatoire."],
    ['   ', '', "L'identifiant Propriétaire est obligatoire."],
    ['Mireille', '', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['Mireille', '12345', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['Mireille', '1234567', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['Mireille', '12345a', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['  Mireille ', '000000', null],
  ])('%j with PIN %j → %s', (identifiant, pin, message) => {
    expect(check_setup(identifiant, pin)).toBe(message);
  });
});

describe('first profile', () => {
  it('takes the step 2 defaults when created from step 1', () => {
    expect(setup_structure(setup_defaults())).toEqual({
      nomOrganisme: 'Mon Entreprise',
      niveaux: [],
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      villeSignature: 'Brazzaville',
      signataireTitre: '',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
  });

  it('trims the typed fields and falls back where they are empty', () => {
    const profile = setup_structure({
      ...setup_defaults(),
      nomOrganisme: '  ',
      paysCode: 'CD',
      villeSignature: ' ',
      signataireNom: '  Mme Loubaki ',
      signataireFonction: '',
    });
    expect(profile).toMatchObject({
      nomOrganisme: 'Mon Entreprise',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
      villeSignature: 'Brazzaville',
      signataireNom: 'Mme Loubaki',
      signataireFonction: 'Le Responsable',
    });
  });
});

describe('set-up draft', () => {
  it('restores what was typed, never a PIN', () => {
    const prefs = memoryStore();
    const fields = { ...setup_defaults(), etape: 2 as const, identifiant: ' Mireille', nomOrganisme: 'ASQ Moukondo' };
    write_setup_draft(fields, prefs);
    expect(read_setup_draft(prefs)).toEqual(fields);
    expect(Object.keys(JSON.parse(prefs.getItem(SETUP_DRAFT_KEY) ?? '{}'))).toEqual([
      'etape',
      'identifiant',
      'nomOrganisme',
      'paysCode',
      'villeSignature',
      'signataireNom',
      'signataireFonction',
    ]);
  });

  it.each([
    ['nothing stored', undefined, {}],
    ['unreadable text', '{etape: 2', {}],
    ['a list', '[2, "x"]', {}],
    ['values of the wrong type', '{"etape":"2","identifiant":7,"villeSignature":null}', {}],
    ['a step out of range', '{"etape":3,"nomOrganisme":"ASQ"}', { nomOrganisme: 'ASQ' }],
    ['some fields only', '{"etape":2,"paysCode":"SN"}', { etape: 2, paysCode: 'SN' }],
  ])('reads %s over the defaults', (_, stored, changed) => {
    const prefs = memoryStore(stored === undefined ? {} : { [SETUP_DRAFT_KEY]: stored });
    expect(read_setup_draft(prefs)).toEqual({ ...setup_defaults(), ...changed });
  });
});
