// Record writes of the module tables: versions, operation identifiers,
// deletion markers and the journal entry, each write in one transaction.
import type { FieldValue, RecordValues } from '../core';
import { now_iso, random_uuid } from './clock';
import { COUNT_KEY_PREFIX, module_of_table, read_transaction, store_modules, write_transaction, type StoreTransaction } from './db';
import { append_journal_entry, JOURNAL_TABLE } from './journal';
import { merged_tombstones, META_TABLE, store_tombstones, tombstones_in, type Tombstone } from './tombstones';

/** The seven system fields every module record carries. */
export interface SystemFields {
  id: string;
  /** Last write operation applied; a replay of it is ignored. */
  op_uuid: string;
  /** Writes applied on this device: 1 at creation. */
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
}

/** Further meta writes that stand or fall with the record write. */
export type AlsoWritten = (tx: StoreTransaction) => Promise<void>;

/** One row of a module table: business fields and system fields. */
export type StoredRecord = RecordValues & SystemFields;

function text(value: FieldValue | undefined): string {
  return value === undefined || value === null ? '' : String(value);
}

/**
 * Creates or updates one record. A write whose `op_uuid` is already the
 * record's is a replay: the stored record comes back unchanged. Training
 * writes are flagged and leave the journal and the tombstones alone.
 */
export async function save_record(
  table: string,
  values: RecordValues,
  utilisateur: string,
  training = false,
  also?: AlsoWritten,
): Promise<StoredRecord> {
  await module_of_table(table);
  const now = now_iso();
  const id = text(values.id) || random_uuid();
  const op = text(values.op_uuid) || random_uuid();
  return write_transaction([table, JOURNAL_TABLE, META_TABLE], async (tx) => {
    const store = tx.objectStore(table);
    const existing = (await store.get(id)) as StoredRecord | undefined;
    if (existing !== undefined && existing.op_uuid === op) {
      await also?.(tx);
      return existing;
    }
    const merged: RecordValues = { ...existing, ...values };
    const record: StoredRecord = {
      ...merged,
      id,
      op_uuid: op,
      version_enregistrement: (existing?.version_enregistrement ?? 0) + 1,
      cree_le: existing?.cree_le ?? now,
      modifie_le: now,
      // A new record saved without the flag is an ordinary one.
      est_exemple: merged.est_exemple === true,
      est_formation: training,
    };
    await store.put(record);
    if (!training) {
      const stored = await tombstones_in(tx);
      const kept = stored.filter((t) => !(t.table === table && t.id === id));
      if (kept.length !== stored.length) await store_tombstones(tx, kept);
      await append_journal_entry(tx, {
        utilisateur,
        action: existing !== undefined ? 'MODIFICATION' : 'CREATION',
        cible: `${table}:${id}`,
        details: `version=${record.version_enregistrement}`,
      });
    }
    await also?.(tx);
    return record;
  });
}

/**
 * Deletes the listed records and marks each id with a tombstone, existing or
 * not. Returns the number of ids given.
 */
export async function delete_records(
  table: string,
  ids: readonly string[],
  utilisateur: string,
  also?: AlsoWritten,
): Promise<number> {
  if (ids.length === 0) return 0;
  await module_of_table(table);
  const now = now_iso();
  return write_transaction([table, JOURNAL_TABLE, META_TABLE], async (tx) => {
    const store = tx.objectStore(table);
    for (const id of ids) await store.delete(id);
    const marks: Tombstone[] = ids.map((id) => ({
      table,
      id,
      deleted_at: now,
      deleted_by: utilisateur,
    }));
    await store_tombstones(tx, merged_tombstones(await tombstones_in(tx), marks));
    await append_journal_entry(tx, {
      utilisateur,
      action: 'SUPPRESSION_GROUPEE',
      cible: table,
      details: `nb=${ids.length}`,
    });
    await also?.(tx);
    return ids.length;
  });
}

/** Records of one module table: the ordinary ones, or only the training ones. */
export async function list_records(
  table: string,
  options: { training?: boolean } = {},
): Promise<StoredRecord[]> {
  await module_of_table(table);
  const training = options.training === true;
  return read_transaction([table], async (tx) => {
    const rows = (await tx.objectStore(table).getAll()) as StoredRecord[];
    return rows.filter((r) => (r.est_formation === true) === training);
  });
}

/**
 * A module table's split between ordinary and training records, kept in the
 * meta row `COUNT_KEY_PREFIX + table`: booleans are not index keys, so the
 * split costs a read of every row, done again only when the table changed.
 * Every write through this store drops the rows of the tables it may touch
 * (see `write_transaction`); a write from elsewhere shows in the table's size.
 */
interface TableCount {
  total: number;
  training: number;
}

function kept_count(row: unknown, total: number): TableCount | undefined {
  const value = (row as { valeur?: Partial<TableCount> } | undefined)?.valeur;
  if (typeof value?.total !== 'number' || typeof value.training !== 'number' || value.total !== total) return undefined;
  return { total: value.total, training: value.training };
}

/** Records per module id: the ordinary ones, or only the training ones. */
export async function count_module_records(options: { training?: boolean } = {}): Promise<Record<string, number>> {
  const training = options.training === true;
  const modules = await store_modules();
  const tables = modules.map((m) => m.table);
  const found = await read_transaction([...tables, META_TABLE], (tx) =>
    Promise.all(
      tables.map(async (table) => {
        const [total, row] = await Promise.all([tx.objectStore(table).count(), tx.objectStore(META_TABLE).get(COUNT_KEY_PREFIX + table)]);
        return kept_count(row, total);
      }),
    ),
  );
  const stale = tables.filter((_, i) => found[i] === undefined);
  const fresh = stale.length === 0 ? new Map<string, TableCount>() : await count_again(stale);
  const counts: Record<string, number> = {};
  modules.forEach((m, i) => {
    const count = found[i] ?? fresh.get(m.table)!;
    counts[m.id] = training ? count.training : count.total - count.training;
  });
  return counts;
}

/** Reads every row of `tables` and keeps their splits, in one transaction: no write slips in between. */
async function count_again(tables: readonly string[]): Promise<Map<string, TableCount>> {
  const split = (rows: unknown[]): TableCount => ({
    total: rows.length,
    training: (rows as StoredRecord[]).filter((r) => r.est_formation === true).length,
  });
  try {
    return await write_transaction([...tables, META_TABLE], async (tx) => {
      const rows = await Promise.all(tables.map((table) => tx.objectStore(table).getAll()));
      const counts = new Map(tables.map((table, i) => [table, split(rows[i]!)]));
      await Promise.all(tables.map((table) => tx.objectStore(META_TABLE).put({ cle: COUNT_KEY_PREFIX + table, valeur: counts.get(table)! })));
      return counts;
    });
  } catch (cause) {
    // The figures do not need the kept split (a full disk refuses it): counted without keeping it.
    console.error(cause);
    return read_transaction([...tables], async (tx) => {
      const rows = await Promise.all(tables.map((table) => tx.objectStore(table).getAll()));
      return new Map(tables.map((table, i) => [table, split(rows[i]!)]));
    });
  }
}
