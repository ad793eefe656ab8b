// A long list's rows made in two steps must not move the columns nor lose a row.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { column_needs } from './column_widths';
import { list_view, type ListView } from './rules';
import { FIRST_ROWS, first_records, listed_rows, type RowTexts } from './row_texts';

beforeAll(() => loadCore());

const dues = () => module_by_id('module5');

/** 2 000 dues, with the longest name, the longest word and the largest amount deep in the list. */
function register(): RecordValues[] {
  const rows: RecordValues[] = Array.from({ length: 2000 }, (_, i) => ({
    id: `c-${i}`,
    est_exemple: false,
    code_quittance: `COT-2026-${String(i).padStart(5, '0')}`,
    date_versement: `${String((i % 28) + 1).padStart(2, '0')}/03/2026`,
    parcelle_ou_tiers: `Famille Bloc ${i % 40} parcelle ${i}`,
    montant_attendu: 5000,
    montant_verse: 1000 * (i % 6),
    statut: 'Versement partiel',
  }));
  rows[1500]!.parcelle_ou_tiers = 'Famille Mabiala-Nkounkou et Tsiba du Bloc 12, rue des Manguiers prolongée';
  rows[1700]!.parcelle_ou_tiers = 'Établissements-Mouyabi-Frères-Réunis';
  rows[1900]!.montant_verse = 1_250_000;
  return rows;
}

function needs(view: ListView) {
  return view.colonnes.slice(0, 6).map((c, i) => column_needs({ header: c.entete, cells: view.lignes.map((l) => l.cellules[i]?.texte ?? ''), unbreakable: c.montant }));
}

describe('rows made in two steps', () => {
  it('makes first the rows drawn first and those that set the column widths', () => {
    const records = register();
    const first = first_records(records, dues().colonnes);
    const ids = new Set(first.map((r) => r.id));
    expect(first.length).toBeLessThan(records.length / 2);
    for (const r of records.slice(0, FIRST_ROWS)) expect(ids.has(r.id)).toBe(true);
    for (const deep of ['c-1500', 'c-1700', 'c-1900']) expect(ids.has(deep)).toBe(true);
    // The widths found from the first rows are those of the whole list.
    expect(needs(list_view(dues().id, first))).toEqual(needs(list_view(dues().id, records)));
  });

  it('lists every record in order: rows not made yet are made when drawn first, else stand empty', () => {
    const records = register();
    const view = list_view(dues().id, records.slice(0, 10));
    const texts: RowTexts = { view, byId: new Map(view.lignes.map((l) => [l.id, l])), complete: false };
    const listed = [...records].reverse();
    const rows = listed_rows(dues().id, texts, listed, {});
    expect(rows.map((r) => r.id)).toEqual(listed.map((r) => r.id));
    expect(rows[0]!.cellules[0]!.texte).toBe('COT-2026-01999');
    expect(rows[FIRST_ROWS - 1]!.cellules.length).toBeGreaterThan(0);
    expect(rows[FIRST_ROWS]).toEqual({ id: String(listed[FIRST_ROWS]!.id), libelle: '', exemple: false, cellules: [] });
  });
});
