// In-page side of the backup benchmark: each function runs one measured
// operation inside the browser and returns its duration in milliseconds.
import { backup_file_text } from '../front/src/exchange/backup_actions';
import { decrypt_backup, derive_backup_key, encrypt_backup } from '../front/src/exchange/backup_crypto';
import { build_backup_payload, restore_backup_payload } from '../front/src/exchange/backup_payload';
import { closeStoreForTests, openStore, store_modules } from '../front/src/store/db';
import { reset as emptyStore } from './front_store_harness';

const PHRASE = 'banc d’essai 2026';
let lastFile = '';

/** Starts on an empty database, created, then closed for the benchmark's bulk writer. */
export async function reset(): Promise<void> {
  await emptyStore();
  await openStore();
  await closeStoreForTests();
}

/** The whole export but the host's write: read, encrypt, write the file text. */
export async function export_once(): Promise<{ ms: number; bytes: number }> {
  const start = performance.now();
  const payload = await build_backup_payload(new Date().toISOString(), { nom: 'Banc' });
  lastFile = backup_file_text(await encrypt_backup(payload, PHRASE));
  const ms = performance.now() - start;
  return { ms, bytes: new TextEncoder().encode(lastFile).length };
}

/** The whole restore of the last export: parse, decrypt, empty and refill every table. */
export async function restore_once(): Promise<{ ms: number; lignes: number }> {
  const start = performance.now();
  const out = await restore_backup_payload(await decrypt_backup(JSON.parse(lastFile), PHRASE), 'banc');
  return { ms: performance.now() - start, lignes: out.lignes };
}

/**
 * The anchor: what any backup of these records must do at least — read every
 * table, derive one key and encrypt the records' compact JSON — with nothing
 * of the file format around it.
 */
export async function anchor_once(): Promise<number> {
  const start = performance.now();
  const tables = (await store_modules()).map((m) => m.table);
  const db = await openStore();
  const rows = await Promise.all(tables.map((t) => db.getAll(t as never)));
  const salt = crypto.getRandomValues(new Uint8Array(16));
  const key = await derive_backup_key(PHRASE, salt);
  await crypto.subtle.encrypt({ name: 'AES-GCM', iv: crypto.getRandomValues(new Uint8Array(12)) }, key, new TextEncoder().encode(JSON.stringify(rows)));
  return performance.now() - start;
}
