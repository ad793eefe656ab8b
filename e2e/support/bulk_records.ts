// Thousands of records written straight into the store, as a register used for
// years would hold them, for the long-list tests and the benchmarks.
import type { Page } from 'playwright-core';

export const DUES_TABLE = 'cotisations_caisse_quartier';

type Row = Record<string, string | number | boolean>;

/** The fields every stored record carries. */
export function stored(id: string, now = new Date().toISOString()): Row {
  return { id, op_uuid: `op-${id}`, version_enregistrement: 1, cree_le: now, modifie_le: now, est_exemple: false, est_formation: false };
}

/** Writes `rows` into `table` of the open page's store, in one transaction. */
export async function putRecords(target: Page, table: string, rows: readonly Row[]): Promise<void> {
  await target.evaluate(
    async ({ name, all }) => {
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const open = indexedDB.open('veldor_com_veldor_solvane');
        open.onsuccess = () => done(open.result);
        open.onerror = () => fail(open.error);
      });
      await new Promise<void>((done, fail) => {
        const tx = db.transaction(name, 'readwrite');
        for (const row of all) tx.objectStore(name).put(row);
        tx.oncomplete = () => done();
        tx.onerror = () => fail(tx.error);
      });
      db.close();
    },
    { name: table, all: rows },
  );
}

/** `total` dues of the neighbourhood cash box, dates and amounts spread over the year. */
export function dues(total: number): Row[] {
  const now = new Date().toISOString();
  return Array.from({ length: total }, (_, i) => ({
    ...stored(`${DUES_TABLE}-${i}`, now),
    code_quittance: `COT-2026-${String(i).padStart(5, '0')}`,
    date_versement: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/2026`,
    parcelle_ou_tiers: `Famille Ménage Bloc ${i % 40} parcelle ${i}`,
    rubrique_caisse: 'Cotisation mensuelle propreté/veille',
    mode_collecte: 'Espèces carnet trésorier',
    montant_attendu: 5000,
    montant_verse: 1000 * (i % 6),
    reste_a_payer: Math.max(0, 5000 - 1000 * (i % 6)),
    statut: i % 3 === 0 ? 'Versement partiel' : 'À jour (Quittance émise)',
    observations: 'Décharge contresignée par le Président et le Trésorier.',
  }));
}

/** Fills the dues table of the open page's store with `total` records. */
export function fillDues(target: Page, total: number): Promise<void> {
  return putRecords(target, DUES_TABLE, dues(total));
}

/** Every row of `table` in the open page's store, as stored. */
export async function storedRows(target: Page, table: string): Promise<Row[]> {
  return target.evaluate(async (name) => {
    const db = await new Promise<IDBDatabase>((done, fail) => {
      const open = indexedDB.open('veldor_com_veldor_solvane');
      open.onsuccess = () => done(open.result);
      open.onerror = () => fail(open.error);
    });
    const rows = await new Promise<Record<string, string | number | boolean>[]>((done, fail) => {
      const request = db.transaction(name).objectStore(name).getAll();
      request.onsuccess = () => done(request.result as Record<string, string | number | boolean>[]);
      request.onerror = () => fail(request.error);
    });
    db.close();
    return rows;
  }, table);
}
