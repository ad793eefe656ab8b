import { describe, expect, it } from 'vitest';
import { COUNTRIES, country_by_code, country_option_text } from './countries';
import { default_structure, overlay_structure, with_country } from './structure';

describe('organisation profile read back', () => {
  const defaults = {
    nomOrganisme: 'Mon Entreprise',
    niveaux: [],
    paysCode: 'CG',
    devise: 'FCFA',
    mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: '',
    signataireFonction: 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };

  it.each([
    ['nothing stored', undefined, {}],
    ['an empty row', {}, {}],
    ['a text instead of an object', 'Mon association', {}],
    ['a list', [1, 2], {}],
    ['a name only', { nomOrganisme: 'Association Moukondo' }, { nomOrganisme: 'Association Moukondo' }],
    ['no city', { villeSignature: undefined, signataireNom: 'M. Okemba' }, { signataireNom: 'M. Okemba' }],
    ['fields of the wrong type', { nomOrganisme: 12, afficherLogo: 'oui', niveaux: 'A' }, {}],
    ['mixed header lines', { niveaux: ['Mairie', 3, 'Quartier 7'] }, { niveaux: ['Mairie', 'Quartier 7'] }],
    ['an empty name', { nomOrganisme: '' }, { nomOrganisme: '' }],
    ['a logo', { logoDataUrl: 'data:image/png;base64,AA==', afficherLogo: true }, { logoDataUrl: 'data:image/png;base64,AA==', afficherLogo: true }],
  ])('%s', (_, stored, changed) => {
    expect(overlay_structure(stored)).toEqual({ ...defaults, ...changed });
  });

  it('gives every read its own copy of the defaults', () => {
    const first = default_structure();
    first.niveaux.push('modifié');
    expect(default_structure().niveaux).toEqual([]);
  });
});

describe('country choice', () => {
  it('offers thirteen countries shown with prefix and currency', () => {
    expect(COUNTRIES).toHaveLength(13);
    expect(country_option_text(country_by_code('CG'))).toBe('République du Congo (+242 — FCFA)');
    expect(country_option_text(country_by_code('CD'))).toBe(
      'République démocratique du Congo (+243 — CDF)',
    );
  });

  it.each(['', 'XX', 'cg', undefined])('reads unknown code %j as the Congo', (code) => {
    expect(country_by_code(code).nom).toBe('République du Congo');
  });

  it.each([
    ['CD', 'CDF', 'République démocratique du Congo\nDevise : CDF (CDF)'],
    ['SN', 'FCFA', 'Sénégal\nDevise : FCFA (XOF)'],
    ['CM', 'FCFA', 'Cameroun\nDevise : FCFA (XAF)'],
  ])('%s sets the currency %s and rewrites the mentions', (code, devise, mentions) => {
    const manual = { ...default_structure(), mentionsDroite: 'Mentions à la main', nomOrganisme: 'ASQ' };
    expect(with_country(manual, code)).toEqual({
      ...manual,
      paysCode: code,
      devise,
      mentionsDroite: mentions,
    });
  });
});
