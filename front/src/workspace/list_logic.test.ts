import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { ALL, filter_records, next_sort, normalise, sort_records, type ListQuery } from './list_logic';

beforeAll(() => loadCore());

const base: ListQuery = { recherche: '', filtreStatut: ALL, triColonne: '', triSens: 'asc' };

describe('list logic', () => {
  it.each([
    ['  Ménage ', 'menage'],
    ['ÉCLAIRÉ', 'eclaire'],
  ])('normalises "%s" to "%s"', (a, b) => expect(normalise(a)).toBe(b));

  it('finds accents, ids and filters on status', () => {
    const m = module_by_id('module1');
    const rows: RecordValues[] = [
      { id: 'abc-123', chef_menage: 'Famille Ménage', statut: 'Adhérent à jour' },
      { id: 'def-456', chef_menage: 'Boutique', statut: 'Retard cotisation' },
    ];
    expect(filter_records(m, rows, { ...base, recherche: 'menage' }).map((r) => r.id)).toEqual(['abc-123']);
    expect(filter_records(m, rows, { ...base, recherche: 'F-45' }).map((r) => r.id)).toEqual(['def-456']);
    expect(filter_records(m, rows, { ...base, filtreStatut: 'Retard cotisation' }).map((r) => r.id)).toEqual(['def-456']);
  });

  it.each([
    ['date_versement', 'asc', ['15/02/2026', '05/11/2026', '']],
    ['montant_verse', 'desc', [3000, 200, '']],
    ['parcelle_ou_tiers', 'asc', ['abbé', 'Éric', 'zoé']],
  ] as const)('sorts %s %s', (cle, sens, expected) => {
    const m = module_by_id('module5');
    const values = [...expected].reverse();
    const rows = values.map((v, i): RecordValues => ({ id: String(i), [cle]: v }));
    const sorted = sort_records(m, rows, { ...base, triColonne: cle, triSens: sens });
    const got = sorted.map((r) => r[cle]);
    if (cle === 'date_versement') expect(got).toEqual(['', '15/02/2026', '05/11/2026']);
    else expect(got).toEqual(expected);
  });

  it('reverses the sort column and starts others ascending', () => {
    const q = next_sort({ ...base, triColonne: 'a', triSens: 'asc' }, 'a');
    expect(q.triSens).toBe('desc');
    expect(next_sort(q, 'a').triSens).toBe('asc');
    expect(next_sort(q, 'b')).toMatchObject({ triColonne: 'b', triSens: 'asc' });
  });
});
