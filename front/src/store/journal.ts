// The audit journal: every entry carries the fingerprint of the one before it,
// so a changed, inserted or removed entry breaks the chain. Chain order is the
// order of `horodatage`, which appends keep strictly increasing.
import { sha256_hex_sync } from '../accounts/credentials';
import { now_ms, random_uuid } from './clock';
import { read_transaction, write_transaction, type StoreTransaction } from './db';

export const JOURNAL_TABLE = 'journal';
/** `hash_precedent` of the first entry. */
export const GENESIS_HASH = '0'.repeat(64);
/** Entries shown by the journal screen. */
export const LATEST_JOURNAL_LIMIT = 80;

export interface JournalEntry {
  id: string;
  /** UTC ISO instant with milliseconds; unique and increasing in chain order. */
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export interface JournalFields {
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
}

export type JournalVerification =
  | { intact: true; total: number }
  | { intact: false; total: number; anomalieIndex: number };

/** SHA-256 of the six chained fields joined by "|". */
export function journal_fingerprint(
  entry: Pick<JournalEntry, 'hash_precedent' | 'horodatage' | keyof JournalFields>,
): string {
  return sha256_hex_sync(
    [
      entry.hash_precedent,
      entry.horodatage,
      entry.utilisateur,
      entry.action,
      entry.cible,
      entry.details,
    ].join('|'),
  );
}

/**
 * Appends one entry inside `tx`, which must include the journal table. Its
 * instant is the later of now and the previous entry's instant plus 1 ms, so
 * entries made within one millisecond (or after the clock went back) keep
 * their insertion order.
 */
export async function append_journal_entry(
  tx: StoreTransaction,
  fields: JournalFields,
): Promise<JournalEntry> {
  const journal = tx.objectStore(JOURNAL_TABLE);
  const last = await journal.index('horodatage').openCursor(null, 'prev');
  const previous = last?.value as JournalEntry | undefined;
  const previousMs = previous === undefined ? Number.NaN : Date.parse(previous.horodatage);
  const instant = Number.isNaN(previousMs) ? now_ms() : Math.max(now_ms(), previousMs + 1);
  const entry: Omit<JournalEntry, 'hash_courant'> = {
    id: random_uuid(),
    horodatage: new Date(instant).toISOString(),
    utilisateur: fields.utilisateur,
    action: fields.action,
    cible: fields.cible,
    details: fields.details,
    hash_precedent: previous?.hash_courant ?? GENESIS_HASH,
  };
  const stored: JournalEntry = { ...entry, hash_courant: journal_fingerprint(entry) };
  // add, not put: an entry is never overwritten.
  await journal.add(stored);
  return stored;
}

/** Recomputes the whole chain; reports the first entry that fails, in chain order. */
export async function verify_journal(): Promise<JournalVerification> {
  const entries = await read_transaction([JOURNAL_TABLE], (tx) =>
    tx.objectStore(JOURNAL_TABLE).index('horodatage').getAll(),
  );
  return verify_chain(entries as unknown[]);
}

/** The chain check over entries already in chain order. */
export function verify_chain(entries: readonly unknown[]): JournalVerification {
  let expected = GENESIS_HASH;
  for (let i = 0; i < entries.length; i++) {
    const entry = entries[i];
    // A field removed or turned into another type would join to the same text: refuse it.
    if (!isEntry(entry) || entry.hash_precedent !== expected) {
      return { intact: false, total: entries.length, anomalieIndex: i };
    }
    if (journal_fingerprint(entry) !== entry.hash_courant) {
      return { intact: false, total: entries.length, anomalieIndex: i };
    }
    expected = entry.hash_courant;
  }
  return { intact: true, total: entries.length };
}

function isEntry(value: unknown): value is JournalEntry {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.horodatage === 'string' &&
    typeof v.utilisateur === 'string' &&
    typeof v.action === 'string' &&
    typeof v.cible === 'string' &&
    typeof v.details === 'string' &&
    typeof v.hash_precedent === 'string' &&
    typeof v.hash_courant === 'string'
  );
}

/** The `limit` most recent entries, newest first. */
export async function read_latest_journal(limit = LATEST_JOURNAL_LIMIT): Promise<JournalEntry[]> {
  return read_transaction([JOURNAL_TABLE], async (tx) => {
    const out: JournalEntry[] = [];
    let cursor = await tx.objectStore(JOURNAL_TABLE).index('horodatage').openCursor(null, 'prev');
    while (cursor !== null && out.length < limit) {
      out.push(cursor.value as JournalEntry);
      cursor = await cursor.continue();
    }
    return out;
  });
}

/** Appends one entry in a transaction of its own, for writers that have none. */
export function append_journal(fields: JournalFields): Promise<JournalEntry> {
  return write_transaction([JOURNAL_TABLE], (tx) => append_journal_entry(tx, fields));
}
