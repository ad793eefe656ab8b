// Example records of the catalogue: loaded beside the user's own records,
// cleared without touching them.
import { computed_values } from '../core';
import { now_iso } from './clock';
import { store_modules, write_transaction } from './db';
import { append_journal_entry, JOURNAL_TABLE } from './journal';
import type { StoredRecord } from './records';

/** "ex-" + module id + "-" + rank from 1. */
export function example_id(moduleId: string, rank: number): string {
  return `ex-${moduleId}-${rank}`;
}

/**
 * Stores every example whose id is still free (an edited example is kept as
 * it is) and journals the count, 0 included. One transaction.
 */
export async function load_examples(utilisateur: string): Promise<number> {
  const modules = await store_modules();
  const now = now_iso();
  // Built before the transaction: the core is synchronous, but nothing else may interleave.
  const candidates = modules.flatMap((m) =>
    m.exemples.map((example, i): { table: string; record: StoredRecord } => {
      const id = example_id(m.id, i + 1);
      return {
        table: m.table,
        record: {
          ...computed_values(m.id, { ...example }),
          id,
          op_uuid: `op-${id}`,
          version_enregistrement: 1,
          cree_le: now,
          modifie_le: now,
          est_exemple: true,
          est_formation: false,
        },
      };
    }),
  );
  const tables = modules.map((m) => m.table);
  return write_transaction([...tables, JOURNAL_TABLE], async (tx) => {
    let created = 0;
    for (const { table, record } of candidates) {
      const store = tx.objectStore(table);
      if ((await store.count(record.id)) > 0) continue;
      await store.add(record);
      created++;
    }
    await append_journal_entry(tx, {
      utilisateur,
      action: 'GENERATION_EXEMPLES',
      cible: 'tous_modules',
      details: `nb=${created}`,
    });
    return created;
  });
}

/** Deletes the records still flagged as examples, without tombstones. One transaction. */
export async function clear_examples(utilisateur: string): Promise<number> {
  const tables = (await store_modules()).map((m) => m.table);
  return write_transaction([...tables, JOURNAL_TABLE], async (tx) => {
    let deleted = 0;
    for (const table of tables) {
      const store = tx.objectStore(table);
      // Booleans are not index keys: the flag is read from the rows.
      const rows = (await store.getAll()) as StoredRecord[];
      for (const row of rows) {
        if (row.est_exemple !== true) continue;
        await store.delete(row.id);
        deleted++;
      }
    }
    await append_journal_entry(tx, {
      utilisateur,
      action: 'EFFACEMENT_EXEMPLES',
      cible: 'tous_modules',
      details: `nb=${deleted}`,
    });
    return deleted;
  });
}
