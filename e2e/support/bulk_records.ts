// Thousands of records written straight into a module table, as a long-used
// register would hold them, for the long-list tests and benchmarks.
import type { Page } from 'playwright-core';

export const DUES_TABLE = 'cotisations_caisse_quartier';

/** Fills the dues table of the open page's store with `total` records. */
export async function fillDues(target: Page, total: number): Promise<void> {
  await target.evaluate(
    async ({ table, count }) => {
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const open = indexedDB.open('veldor_com_veldor_solvane');
        open.onsuccess = () => done(open.result);
        open.onerror = () => fail(open.error);
      });
      const now = new Date().toISOString();
      await new Promise<void>((done, fail) => {
        const tx = db.transaction(table, 'readwrite');
        const store = tx.objectStore(table);
        for (let i = 0; i < count; i++) {
          const id = `${table}-${i}`;
          store.put({
            id,
            op_uuid: `op-${id}`,
            version_enregistrement: 1,
            cree_le: now,
            modifie_le: now,
            est_exemple: false,
            est_formation: false,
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
          });
        }
        tx.oncomplete = () => done();
        tx.onerror = () => fail(tx.error);
      });
      db.close();
    },
    { table: DUES_TABLE, count: total },
  );
}
