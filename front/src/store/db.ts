// The local object store: one database, opened once, every table created by
// the single version's upgrade. Module tables and their indexes come from the
// core's catalogue.
import { openDB, type DBSchema, type IDBPDatabase, type IDBPTransaction } from 'idb';
import type { Account } from '../accounts/account_store';
import { catalogue, loadCore, type ModuleDef } from '../core';
import { store_error, StoreError } from './errors';
import type { JournalEntry } from './journal';

/** "veldor_" + the package identifier with every non-alphanumeric character as "_". */
export const DB_NAME = 'veldor_com_veldor_solvane';
export const DB_VERSION = 1;

/** A settings row (`parametres`) or an internal row (`meta`). */
export interface KeyValueRow<T = unknown> {
  cle: string;
  valeur: T;
}

/** One training result per learner and module. */
export interface FormationRow {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: string;
  note: number;
  date_reussite: string;
  date_delivrance: string;
  reference: string;
}

/** The fixed tables; module tables are named by the catalogue and reached through records.ts. */
export interface SolvaneSchema extends DBSchema {
  comptes: {
    key: string;
    value: Account;
    indexes: { identifiant: string; role: string; actif: IDBValidKey };
  };
  parametres: { key: string; value: KeyValueRow };
  journal: {
    key: string;
    value: JournalEntry;
    indexes: { horodatage: string; action: string; cible: string };
  };
  meta: { key: string; value: KeyValueRow };
  formation: {
    key: string;
    value: FormationRow;
    indexes: { apprenant_id: string; module_id: string; etat: string };
  };
}

export type SolvaneDatabase = IDBPDatabase<SolvaneSchema>;

/**
 * A read-write transaction over any tables, module tables included. Work
 * inside it may await store requests only: awaiting anything else lets the
 * transaction commit under its feet.
 */
export type StoreTransaction = IDBPTransaction<unknown, string[], 'readwrite'>;
export type ReadTransaction = IDBPTransaction<unknown, string[], 'readonly'>;

const FIXED_TABLES: ReadonlyArray<{ name: string; key: string; indexes: readonly string[] }> = [
  { name: 'comptes', key: 'id', indexes: ['identifiant', 'role', 'actif'] },
  { name: 'parametres', key: 'cle', indexes: [] },
  { name: 'journal', key: 'id', indexes: ['horodatage', 'action', 'cible'] },
  { name: 'meta', key: 'cle', indexes: [] },
  { name: 'formation', key: 'id', indexes: ['apprenant_id', 'module_id', 'etat'] },
];

let opening: Promise<SolvaneDatabase> | undefined;
let modules: readonly ModuleDef[] = [];

/** Opens the store once; later calls share the promise. Rejects with a StoreError. */
export function openStore(): Promise<SolvaneDatabase> {
  opening ??= open().catch((cause: unknown) => {
    // A later call may try again (space freed, other window closed).
    opening = undefined;
    throw store_error(cause, 'indisponible');
  });
  return opening;
}

async function open(): Promise<SolvaneDatabase> {
  await loadCore();
  const catalogued = catalogue();
  // Another window holding an older version blocks an upgrade until it
  // closes: the user is told at once instead of waiting on a blank screen.
  let refuse: (cause: StoreError) => void = () => undefined;
  const blocked = new Promise<never>((_, reject) => {
    refuse = reject;
  });
  const request = openDB<SolvaneSchema>(DB_NAME, DB_VERSION, {
    upgrade(database) {
      // Version 1 is the only version: the upgrade runs once, on an empty database.
      const raw = database as unknown as IDBPDatabase;
      for (const table of FIXED_TABLES) createTable(raw, table.name, table.key, table.indexes);
      for (const m of catalogued) createTable(raw, m.table, m.index[0] ?? 'id', m.index.slice(1));
    },
    blocked() {
      refuse(new StoreError('bloquee'));
    },
    blocking() {
      db.close();
      opening = undefined;
    },
    terminated() {
      // The browser closed it (storage cleared, disk error): reopen on next use.
      opening = undefined;
    },
  });
  let db: SolvaneDatabase;
  try {
    db = await Promise.race([request, blocked]);
  } catch (cause) {
    // Opened after all, once the other window let go: not ours to keep.
    request.then((late) => late.close(), () => undefined);
    throw cause;
  }
  modules = catalogued;
  return db;
}

function createTable(db: IDBPDatabase, name: string, key: string, indexes: readonly string[]): void {
  const store = db.createObjectStore(name, { keyPath: key });
  for (const index of indexes) store.createIndex(index, index);
}

/** The catalogue's modules, as the store was opened with them. */
export async function store_modules(): Promise<readonly ModuleDef[]> {
  await openStore();
  return modules;
}

/** The module whose table is `table`; refuses any other table. */
export async function module_of_table(table: string): Promise<ModuleDef> {
  const found = (await store_modules()).find((m) => m.table === table);
  if (found === undefined) throw new StoreError('table_inconnue');
  return found;
}

/** Meta rows `COUNT_KEY_PREFIX + table` keep a module table's counts; any write to the table drops its row. */
export const COUNT_KEY_PREFIX = 'decompte:';
const META = 'meta';

/**
 * Runs `work` in one read-write transaction over `tables` and waits for the
 * commit. Any failure aborts the whole transaction and is rethrown as a
 * StoreError: nothing of the work is kept.
 */
export async function write_transaction<T>(
  tables: readonly string[],
  work: (tx: StoreTransaction) => Promise<T>,
): Promise<T> {
  const db = (await openStore()) as unknown as IDBPDatabase;
  const counted = tables.filter((t) => modules.some((m) => m.table === t));
  let tx: StoreTransaction;
  try {
    tx = db.transaction(counted.length > 0 && !tables.includes(META) ? [...tables, META] : [...tables], 'readwrite');
  } catch (cause) {
    throw store_error(cause, 'ecriture');
  }
  try {
    // Dropped first, in the same transaction: kept only if the write is, and a
    // failed drop fails the write.
    const dropped = Promise.all(counted.map((table) => tx.objectStore(META).delete(COUNT_KEY_PREFIX + table)));
    const [result] = await Promise.all([work(tx), dropped]);
    await tx.done;
    return result;
  } catch (cause) {
    try {
      tx.abort();
    } catch {
      // Already finished or aborted by the failed request.
    }
    await tx.done.catch(() => undefined);
    throw store_error(cause, 'ecriture');
  }
}

/** Runs `work` in one read-only transaction over `tables`. */
export async function read_transaction<T>(
  tables: readonly string[],
  work: (tx: ReadTransaction) => Promise<T>,
): Promise<T> {
  const db = (await openStore()) as unknown as IDBPDatabase;
  let tx: ReadTransaction;
  try {
    tx = db.transaction([...tables], 'readonly');
  } catch (cause) {
    throw store_error(cause, 'lecture');
  }
  try {
    const result = await work(tx);
    await tx.done;
    return result;
  } catch (cause) {
    await tx.done.catch(() => undefined);
    throw store_error(cause, 'lecture');
  }
}

/** Closes and forgets the open database, so a test can start on a fresh factory. */
export async function closeStoreForTests(): Promise<void> {
  const pending = opening;
  opening = undefined;
  modules = [];
  if (pending === undefined) return;
  const db = await pending.catch(() => undefined);
  db?.close();
}
