// Where a screen reads a module table: the local store, or on a
// collaborator's device the desktop's tables as last copied (training
// records always stay in the local store).
import { list_records, type StoredRecord } from '../store/records';

export type ExternalTables = Readonly<Record<string, readonly Record<string, unknown>[]>>;

export async function read_table(table: string, training: boolean, external: ExternalTables | null): Promise<StoredRecord[]> {
  if (external !== null && !training) {
    return (external[table] ?? []).filter((r) => r.est_formation !== true) as StoredRecord[];
  }
  return list_records(table, { training });
}

/** Records per module that are not training records. */
export function count_tables(tables: ExternalTables, modules: readonly { id: string; table: string }[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const m of modules) counts[m.id] = (tables[m.table] ?? []).filter((r) => r.est_formation !== true).length;
  return counts;
}
