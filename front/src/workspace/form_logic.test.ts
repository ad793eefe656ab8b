import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { computed, draft_key, validate, with_draft } from './form_logic';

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
