// Sync packages: every ordinary record and the deletion markers of this
// device in one file, and the import of another device's file. An import is
// one transaction: a package that fails part-way changes nothing.
import { callCore, type Json } from '../core';
import { save_file, text_to_base64 } from '../documents/file_output';
import { now_iso, now_ms } from '../store/clock';
import { read_transaction, store_modules, write_transaction } from '../store/db';
import { JOURNAL_TABLE } from '../store/journal';
import { apply_tombstones_in, META_TABLE, read_tombstones, type Tombstone } from '../store/tombstones';
import type { ConflictEntry, StoredValues } from './conflict_queue';
import { SYNC_EXPORTED, SYNC_IMPORTED } from './texts';

const MIME = 'application/json';

export interface SyncPackage {
  version_format: 1;
  appareil_emetteur: string;
  genere_le: string;
  tables: Record<string, StoredValues[]>;
  tombstones: Tombstone[];
}

export function sync_file_name(ms: number): string {
  return `sync-slv-${ms}.json`;
}

export async function build_sync_package(deviceLabel: string, generatedAt: string): Promise<SyncPackage> {
  const names = (await store_modules()).map((m) => m.table);
  const rows = await read_transaction(names, (tx) => Promise.all(names.map((t) => tx.objectStore(t).getAll())));
  const tables: Record<string, StoredValues[]> = {};
  names.forEach((t, i) => {
    // Training records stay on the device that made them.
    tables[t] = (rows[i] as StoredValues[]).filter((r) => r.est_formation !== true);
  });
  return { version_format: 1, appareil_emetteur: deviceLabel, genere_le: generatedAt, tables, tombstones: await read_tombstones() };
}

/** Writes the package file; answers the message line and whether the file was saved. */
export async function export_sync_package(deviceLabel: string): Promise<{ message: string; saved: boolean }> {
  const ms = now_ms();
  const pkg = await build_sync_package(deviceLabel, now_iso());
  const saved = await save_file(sync_file_name(ms), MIME, text_to_base64(JSON.stringify(pkg, null, 2)), false);
  return { message: saved.ok ? SYNC_EXPORTED(pkg.tombstones.length) + saved.message : saved.message, saved: saved.ok };
}

export interface SyncImport {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: ConflictEntry[];
}

interface Comparison {
  ajoutes: number[];
  remplaces: number[];
  conflits: { local: number; distant: number }[];
}

function is_object(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function is_tombstone(value: unknown): value is Tombstone {
  return is_object(value) && typeof value.table === 'string' && typeof value.id === 'string';
}

/**
 * Markers first, then per module table the records the package adds or
 * replaces, each exactly as it came; conflicts are answered, not written.
 */
export async function import_sync_package(text: string, utilisateur: string): Promise<SyncImport> {
  const pkg: unknown = JSON.parse(text);
  if (!is_object(pkg)) throw new Error('paquet illisible');
  const incomingTables = is_object(pkg.tables) ? pkg.tables : {};
  const markers = Array.isArray(pkg.tombstones) ? pkg.tombstones.filter(is_tombstone) : [];
  const names = (await store_modules()).map((m) => m.table);
  return write_transaction([...names, META_TABLE, JOURNAL_TABLE], async (tx) => {
    const out: SyncImport = { ajoutes: 0, remplaces: 0, supprimes: 0, conflits: [] };
    if (markers.length > 0) out.supprimes = await apply_tombstones_in(tx, markers, utilisateur, names);
    for (const table of names) {
      const incoming = incomingTables[table];
      if (!Array.isArray(incoming)) continue;
      if (!incoming.every(is_object)) throw new Error('fiche illisible');
      const store = tx.objectStore(table);
      const local = (await store.getAll()) as StoredValues[];
      const c = callCore('compare_package_table', [local as Json, incoming as Json]) as unknown as Comparison;
      for (const i of c.ajoutes) await store.put(incoming[i]);
      for (const i of c.remplaces) await store.put(incoming[i]);
      out.ajoutes += c.ajoutes.length;
      out.remplaces += c.remplaces.length;
      for (const k of c.conflits) {
        const mine = local[k.local]!;
        out.conflits.push({ table, id: String(mine.id), local: mine, distant: incoming[k.distant] as StoredValues, source: 'paquet' });
      }
    }
    return out;
  });
}

export function sync_import_message(r: SyncImport): string {
  return SYNC_IMPORTED(r.ajoutes, r.remplaces, r.supprimes, r.conflits.length);
}

