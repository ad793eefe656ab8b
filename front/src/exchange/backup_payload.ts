// What a backup holds and how it comes back: every record of every module
// table, exactly as stored, and the organisation profile. A restore is one
// transaction: a store error part-way leaves every table as it was.
import { unwrap } from 'idb';
import { store_modules, read_transaction, write_transaction } from '../store/db';
import { append_journal_entry, JOURNAL_TABLE } from '../store/journal';
import { PARAMETRES_TABLE } from '../store/parametres';

const PACKAGE_ID = 'com.veldor.solvane';

export type BackupPayload = Record<string, unknown>;

export interface RestoreOutcome {
  tables: number;
  lignes: number;
  /** The stored profile, when the payload held one. */
  structure?: Record<string, unknown>;
}

/** `application`, `exporte_le`, `structure`, then one array per module table in catalogue order. */
export async function build_backup_payload(exportedAt: string, structure: unknown): Promise<BackupPayload> {
  const tables = (await store_modules()).map((m) => m.table);
  const rows = await read_transaction(tables, (tx) => Promise.all(tables.map((t) => tx.objectStore(t).getAll())));
  const payload: BackupPayload = { application: PACKAGE_ID, exporte_le: exportedAt, structure };
  tables.forEach((t, i) => {
    payload[t] = rows[i];
  });
  return payload;
}

function is_object(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Empties and refills every module table the payload holds, stores its
 * profile and journals the restore, all in one transaction. Records go in
 * unchanged: same id, version, operation and instants.
 */
export async function restore_backup_payload(payload: unknown, utilisateur: string): Promise<RestoreOutcome> {
  if (!is_object(payload)) throw new Error('sauvegarde illisible');
  const tables = (await store_modules()).map((m) => m.table);
  return write_transaction([...tables, PARAMETRES_TABLE, JOURNAL_TABLE], async (tx) => {
    const outcome: RestoreOutcome = { tables: 0, lignes: 0 };
    for (const table of tables) {
      const records = payload[table];
      if (!Array.isArray(records)) continue;
      // Requests run in the order they are made: they are queued without
      // waiting on each one, and a failed one aborts the whole transaction,
      // which write_transaction then reports.
      const store = unwrap(tx.objectStore(table));
      store.clear();
      for (const record of records) {
        if (!is_object(record)) throw new Error('fiche illisible');
        store.put(record);
      }
      outcome.tables++;
      outcome.lignes += records.length;
    }
    if (is_object(payload.structure)) {
      await tx.objectStore(PARAMETRES_TABLE).put({ cle: 'structure', valeur: payload.structure });
      outcome.structure = payload.structure;
    }
    await append_journal_entry(tx, {
      utilisateur,
      action: 'RESTAURATION_SAUVEGARDE',
      cible: 'base_locale',
      details: `tables=${outcome.tables};lignes=${outcome.lignes}`,
    });
    return outcome;
  });
}
