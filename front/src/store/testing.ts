// Helpers for the store's unit tests: a fresh in-memory database per test,
// pinned clock and identifiers, and a raw view of every table.
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import type { IDBPDatabase } from 'idb';
import { installClockForTests, installUuidForTests } from './clock';
import { closeStoreForTests, openStore } from './db';
import type { JournalEntry } from './journal';

/** 2026-11-20T08:15:30.000Z */
export const T0 = Date.UTC(2026, 10, 20, 8, 15, 30);

export interface TestClock {
  set(ms: number): void;
  advance(ms: number): void;
}

/** Forgets the open store and starts on an empty database; the clock stands at T0. */
export async function fresh_store(): Promise<TestClock> {
  await closeStoreForTests();
  globalThis.indexedDB = new IDBFactory();
  let now = T0;
  installClockForTests(() => now);
  installUuidForTests(undefined);
  return {
    set: (ms) => void (now = ms),
    advance: (ms) => void (now += ms),
  };
}

export function restore_seams(): void {
  installClockForTests(undefined);
  installUuidForTests(undefined);
}

/** The database without its schema types, to read and damage any table. */
export async function raw_db(): Promise<IDBPDatabase> {
  return (await openStore()) as unknown as IDBPDatabase;
}

/** Every row of every table, to show that a failed write changed nothing. */
export async function dump_store(): Promise<Record<string, unknown[]>> {
  const db = await raw_db();
  const out: Record<string, unknown[]> = {};
  for (const name of Array.from(db.objectStoreNames)) out[name] = await db.getAll(name);
  return out;
}

/** Journal entries in chain order. */
export async function journal_rows(): Promise<JournalEntry[]> {
  const db = await raw_db();
  return (await db.getAllFromIndex('journal', 'horodatage')) as JournalEntry[];
}
