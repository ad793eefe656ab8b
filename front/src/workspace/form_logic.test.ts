import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type FieldDef, type RecordValues } from '../core';
import { computed, draft_key, fill_from_reference, validate, with_draft } from './form_logic';

beforeAll(() => loadCore());

describe('form logic', () => {
  it('names the draft by module and mode', () => {
    expect(draft_key('module1', false)).toBe('veldor-draft-module1-op');
    expect(draft_key('module1', true)).toBe('veldor-draft-module1-form');
  });

  it('keeps draft values that are not empty', () => {
    expect(with_draft({ a: 'x', b: 'y' }, { a: '', b: 'z', c: 'q' })).toEqual({ a: 'x', b: 'z' });
  });

  it('never computes a negative remainder', () => {
    const m = module_by_id('module5');
    expect(computed(m, { montant_attendu: 1000, montant_verse: 4000 }).reste_a_payer).toBe(0);
    expect(computed(m, { montant_attendu: 5000, montant_verse: 2000 }).reste_a_payer).toBe(3000);
  });

  it.each([
    ['montant_verse', -5, 'Le champ « Somme encaissée/payée » ne peut pas être négatif.'],
    ['date_versement', '31/02/2026', null],
    ['parcelle_ou_tiers', '  ', 'Le champ « Ménage, parcelle ou tiers » est obligatoire.'],
  ] as const)('refuses %s = %s', (cle, value, message) => {
    const m = module_by_id('module5');
    const values: RecordValues = { [cle]: value };
    const errors = validate(m.champs.filter((f) => f.cle === cle), values);
    if (message === null) expect(errors[cle]).toMatch(/.+/);
    else expect(errors[cle]).toBe(message);
  });
});

describe('filling from a referenced record', () => {
  const fields: FieldDef[] = [
    { cle: 'article', libelle: 'Article', type: 'texte', reference: 'articles' },
    { cle: 'prix_unitaire', libelle: 'Prix unitaire', type: 'montant' },
    { cle: 'chauffeur_nom', libelle: 'Chauffeur', type: 'texte' },
    { cle: 'montant_attendu', libelle: 'Montant attendu', type: 'montant' },
    { cle: 'note', libelle: 'Note', type: 'texte' },
  ];
  const articles: RecordValues[] = [
    { id: 'a1', designation: 'Ciment 50 kg', prix_unitaire: 5500, chauffeur_nom: 'Moussa', versement_attendu: '12 000' },
    { id: 'a2', designation: 'Sable', prix_unitaire: '', chauffeur_nom: null },
  ];
  const before: RecordValues = { article: '', prix_unitaire: 10, chauffeur_nom: 'Awa', montant_attendu: 1, note: 'x' };

  it.each([
    ['an exact label, spaces trimmed', '  Ciment 50 kg ', { prix_unitaire: 5500, chauffeur_nom: 'Moussa', montant_attendu: 12000 }],
    ['a record without the values', 'Sable', {}],
    ['no matching label', 'Ciment', {}],
    ['a blank text', '   ', {}],
  ])('%s', (_name, typed, filled) => {
    const after = fill_from_reference(fields, before, 'article', typed, articles);
    expect(after).toEqual({ ...before, article: typed, ...filled });
  });

  it('fills only the fields the form has, and only from a reference field', () => {
    const few = fields.filter((f) => f.cle !== 'chauffeur_nom' && f.cle !== 'montant_attendu');
    expect(fill_from_reference(few, { article: '' }, 'article', 'Ciment 50 kg', articles)).toEqual({ article: 'Ciment 50 kg', prix_unitaire: 5500 });
    expect(fill_from_reference(fields, before, 'note', 'Ciment 50 kg', articles)).toEqual({ ...before, note: 'Ciment 50 kg' });
  });
});
