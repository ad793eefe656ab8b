// Deletion markers kept for synchronisation: one per table and id, at most
// TOMBSTONE_LIMIT, oldest first, in the meta row "tombstones_sync".
import { read_transaction, store_modules, write_transaction, type StoreTransaction } from './db';
import { append_journal_entry, JOURNAL_TABLE } from './journal';

export const TOMBSTONE_LIMIT = 2000;
export const TOMBSTONES_KEY = 'tombstones_sync';
export const META_TABLE = 'meta';

export interface Tombstone {
  /** Module table name (other devices may send any name; it is kept as received). */
  table: string;
  id: string;
  /** UTC ISO instant of the deletion. */
  deleted_at: string;
  /** Identifier of the user who deleted. */
  deleted_by: string;
}

// Reading needs only the meta table's get; both kinds of transaction offer it.
interface MetaReader {
  objectStore(name: typeof META_TABLE): { get(key: string): Promise<unknown> };
}

function key(t: Tombstone): string {
  return `${String(t.table)}|${String(t.id)}`;
}

/**
 * `stored` then `incoming` by table and id: a known pair keeps its place and
 * takes the new value, a new pair goes to the end; the earliest are dropped
 * beyond the limit.
 */
export function merged_tombstones(
  stored: readonly Tombstone[],
  incoming: readonly Tombstone[],
): Tombstone[] {
  const byKey = new Map<string, Tombstone>();
  for (const t of stored) byKey.set(key(t), t);
  for (const t of incoming) byKey.set(key(t), t);
  return [...byKey.values()].slice(-TOMBSTONE_LIMIT);
}

/** The stored list inside `tx`; anything but a list reads as empty. */
export async function tombstones_in(tx: MetaReader): Promise<Tombstone[]> {
  const row: unknown = await tx.objectStore(META_TABLE).get(TOMBSTONES_KEY);
  const valeur = typeof row === 'object' && row !== null ? (row as { valeur?: unknown }).valeur : undefined;
  if (!Array.isArray(valeur)) return [];
  // A list damaged elsewhere may hold non-objects; they cannot be keyed.
  return valeur.filter((t): t is Tombstone => typeof t === 'object' && t !== null);
}

export async function store_tombstones(tx: StoreTransaction, list: readonly Tombstone[]): Promise<void> {
  await tx.objectStore(META_TABLE).put({ cle: TOMBSTONES_KEY, valeur: [...list] });
}

export function read_tombstones(): Promise<Tombstone[]> {
  return read_transaction([META_TABLE], (tx) => tombstones_in(tx));
}

/** Merges `incoming` into the stored list; returns the list as stored. */
export function merge_tombstones(incoming: readonly Tombstone[]): Promise<Tombstone[]> {
  return write_transaction([META_TABLE], (tx) => mergeIn(tx, incoming));
}

async function mergeIn(tx: StoreTransaction, incoming: readonly Tombstone[]): Promise<Tombstone[]> {
  const list = merged_tombstones(await tombstones_in(tx), incoming);
  await store_tombstones(tx, list);
  return list;
}

/**
 * Deletes every record a tombstone names (a tombstone wins whatever the
 * dates), stores all tombstones, unknown tables included, and journals the
 * deletions. One transaction: all of it or nothing.
 */
export async function apply_tombstones(
  incoming: readonly Tombstone[],
  utilisateur: string,
): Promise<number> {
  if (incoming.length === 0) return 0;
  const tables = (await store_modules()).map((m) => m.table);
  return write_transaction([...tables, META_TABLE, JOURNAL_TABLE], (tx) =>
    apply_tombstones_in(tx, incoming, utilisateur, tables),
  );
}

/** The same, inside a transaction of the caller's over `tables`, meta and the journal. */
export async function apply_tombstones_in(
  tx: StoreTransaction,
  incoming: readonly Tombstone[],
  utilisateur: string,
  tables: readonly string[],
): Promise<number> {
  let deleted = 0;
  for (const t of incoming) {
    if (!tables.includes(t.table) || typeof t.id !== 'string' || t.id === '') continue;
    const store = tx.objectStore(t.table);
    if ((await store.count(t.id)) === 0) continue;
    await store.delete(t.id);
    deleted++;
  }
  await mergeIn(tx, incoming);
  if (deleted > 0) {
    await append_journal_entry(tx, {
      utilisateur,
      action: 'SYNC_TOMBSTONES',
      cible: 'sync_locale',
      details: `nb=${deleted}`,
    });
  }
  return deleted;
}
