import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { check_quick_create, quick_fields, quick_start } from './quick_create';

beforeAll(() => loadCore());

const cash = () => module_by_id('module5');
const filled: RecordValues = {
  code_quittance: 'COT-2026-0001',
  date_versement: '05/11/2026',
  parcelle_ou_tiers: 'Famille Diallo',
  rubrique_caisse: 'Cotisation mensuelle propreté/veille',
  mode_collecte: 'Espèces carnet trésorier',
  montant_attendu: 5000,
  montant_verse: 2000,
  reste_a_payer: '',
  statut: 'Versement partiel',
  observations: '',
};

describe('quick creation', () => {
  it('asks for the first six fields, leaving computed values and long texts out', () => {
    expect(quick_fields(cash()).map((f) => f.cle)).toEqual([
      'code_quittance', 'date_versement', 'parcelle_ou_tiers', 'rubrique_caisse', 'mode_collecte', 'montant_attendu',
    ]);
  });

  it('starts each drop-down on an option', () => {
    const start = quick_start(cash(), { rubrique_caisse: '', mode_collecte: 'Mobile Money' });
    const options = (cle: string) => cash().champs.find((f) => f.cle === cle)!.options!;
    expect(start.rubrique_caisse).toBe(options('rubrique_caisse')[0]);
    expect(options('mode_collecte')).toContain(start.mode_collecte);
  });

  it('computes, then hands over a record that is not an example', () => {
    const check = check_quick_create(cash(), { ...filled, est_exemple: true }, true);
    expect(check).toEqual({ ok: true, values: { ...filled, reste_a_payer: 3000, est_exemple: false } });
  });

  it.each([
    ['a reader', {}, false, 'Rôle Lecteur : création refusée.'],
    ['a blank required field', { parcelle_ou_tiers: '  ' }, true, 'Le champ « Ménage, parcelle ou tiers » est obligatoire.'],
    ['a required field the dialog does not show', { montant_verse: '' }, true, 'Le champ « Somme encaissée/payée » est obligatoire.'],
    ['decimals typed in an amount', { montant_attendu: '5 000,50' }, true, "Le champ « Montant appelé / prévu » n'accepte pas de décimales."],
    ['the first failure in field order', { date_versement: '31/02/2026', parcelle_ou_tiers: '' }, true, "Date opération : La date 31/02/2026 n'existe pas dans le calendrier."],
  ] as const)('stops on %s', (_name, change, canWrite, message) => {
    const check = check_quick_create(cash(), { ...filled, ...change }, canWrite);
    expect(check).toEqual({ ok: false, message });
  });
});
