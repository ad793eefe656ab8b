// Settings rows (`parametres`): one value per key, written with its journal
// entry when the change is one the journal records.
import { read_transaction, write_transaction } from './db';
import { append_journal_entry, JOURNAL_TABLE, type JournalFields } from './journal';

export const PARAMETRES_TABLE = 'parametres';

/** The stored value of `cle`, as the caller's type; undefined when absent. */
export function read_parametre<T>(cle: string): Promise<T | undefined> {
  return read_transaction([PARAMETRES_TABLE], async (tx) => {
    const row: unknown = await tx.objectStore(PARAMETRES_TABLE).get(cle);
    return isRow(row) ? (row.valeur as T) : undefined;
  });
}

/** Stores `valeur` under `cle`; with `journal`, the entry is written in the same transaction. */
export function write_parametre<T>(cle: string, valeur: T, journal?: JournalFields): Promise<void> {
  const tables = journal === undefined ? [PARAMETRES_TABLE] : [PARAMETRES_TABLE, JOURNAL_TABLE];
  return write_transaction(tables, async (tx) => {
    await tx.objectStore(PARAMETRES_TABLE).put({ cle, valeur });
    if (journal !== undefined) await append_journal_entry(tx, journal);
  });
}

function isRow(value: unknown): value is { cle: string; valeur: unknown } {
  return typeof value === 'object' && value !== null && 'valeur' in value;
}
