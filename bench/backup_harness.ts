// In-page side of the backup benchmark: each function runs one measured
// operation inside the browser and returns its duration in milliseconds.
import { backup_file_base64, restore_backup } from '../front/src/exchange/backup_actions';
import { derive_backup_key } from '../front/src/exchange/backup_crypto';
import { closeStoreForTests, DB_NAME, openStore, store_modules } from '../front/src/store/db';
import { reset as emptyStore } from './front_store_harness';

const PHRASE = 'banc d’essai 2026';
let lastContent = '';
let lastFile = '';

/** Starts on an empty database, created, then closed for the benchmark's bulk writer. */
export async function reset(): Promise<void> {
  await emptyStore();
  await openStore();
  await closeStoreForTests();
}

/** The whole export but the host's write: read, encrypt, the file's content as handed to the host. */
export async function export_once(): Promise<{ ms: number; bytes: number }> {
  lastContent = ''; // the previous export's content is not part of this one
  const start = performance.now();
  lastContent = await backup_file_base64(new Date().toISOString(), { nom: 'Banc' }, PHRASE);
  const ms = performance.now() - start;
  const padding = lastContent.endsWith('==') ? 2 : lastContent.endsWith('=') ? 1 : 0;
  return { ms, bytes: (lastContent.length / 4) * 3 - padding };
}

/** The last export's file as the restore reads it: its UTF-8 text. Not measured. */
export function open_last_export(): void {
  const binary = atob(lastContent);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  lastFile = new TextDecoder().decode(bytes);
  lastContent = '';
}

/** The whole restore of the last export, as the settings screen runs it: parse, decrypt, empty and refill every table. */
export async function restore_once(): Promise<{ ms: number; lignes: number }> {
  const start = performance.now();
  const out = await restore_backup(lastFile, PHRASE, 'banc');
  if (!out.ok) throw new Error(out.error);
  return { ms: performance.now() - start, lignes: out.value.lignes };
}

/**
 * The export's anchor: what any backup of these records must do at least —
 * read every table, derive one key and encrypt the records' compact JSON —
 * with nothing of the file format around it.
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

/**
 * The restore's anchor: parse the same file, derive one key, decrypt, and
 * write the records back in one plain transaction.
 */
export async function restore_anchor_once(): Promise<number> {
  const start = performance.now();
  const envelope = JSON.parse(lastFile) as { iterations: number; sel: number[]; iv: number[]; donnees: number[] };
  const key = await derive_backup_key(PHRASE, new Uint8Array(envelope.sel), envelope.iterations);
  const plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: new Uint8Array(envelope.iv) }, key, new Uint8Array(envelope.donnees));
  const payload = JSON.parse(new TextDecoder().decode(plain)) as Record<string, unknown[]>;
  const tables = (await store_modules()).map((m) => m.table);
  const db = await new Promise<IDBDatabase>((done, fail) => {
    const open = indexedDB.open(DB_NAME);
    open.onsuccess = () => done(open.result);
    open.onerror = () => fail(open.error);
  });
  const tx = db.transaction(tables, 'readwrite');
  for (const t of tables) {
    const store = tx.objectStore(t);
    store.clear();
    for (const record of payload[t] ?? []) store.put(record);
  }
  await new Promise((done, fail) => {
    tx.oncomplete = done;
    tx.onabort = () => fail(tx.error);
  });
  db.close();
  return performance.now() - start;
}
