// Collaborators' changes pulled from the team server and written into the
// record store. What the server has handed over is kept in meta
// `mutations_wifi_a_appliquer` until it is applied, so a store error or the
// end of the program never loses a change that a phone was told was saved.
import type { Account } from '../accounts/account_store';
import type { Invitation } from '../core';
import { read_transaction, write_transaction } from '../store/db';
import { delete_records, save_record } from '../store/records';
import type { RecordValues } from '../core';
import { META_TABLE } from '../store/tombstones';
import { is_object, read_sessions, type TeamSession } from './server_status';

export const PENDING_KEY = 'mutations_wifi_a_appliquer';
/** Author of a change whose sender has no identifiant. */
export const DEFAULT_AUTHOR = 'collab_wifi';

export interface PullResult {
  mutations: unknown[];
  comptes_maj: Account[] | null;
  invitations_maj: Invitation[] | null;
  sessions?: TeamSession[];
  revision?: number;
}

export function read_pull(answer: string | null): PullResult {
  const parsed: unknown = JSON.parse(answer ?? 'null');
  if (!is_object(parsed)) throw new Error('Réponse du serveur illisible.');
  const comptes = parsed.comptes_maj;
  const invitations = parsed.invitations_maj;
  return {
    mutations: Array.isArray(parsed.mutations) ? parsed.mutations : [],
    comptes_maj: Array.isArray(comptes) ? (comptes.filter(is_object) as unknown as Account[]) : null,
    invitations_maj: Array.isArray(invitations) ? (invitations.filter(is_object) as unknown as Invitation[]) : null,
    sessions: read_sessions(parsed.sessions),
    revision: typeof parsed.revision === 'number' ? parsed.revision : undefined,
  };
}

export async function read_pending(): Promise<unknown[]> {
  return read_transaction([META_TABLE], async (tx) => {
    const row: unknown = await tx.objectStore(META_TABLE).get(PENDING_KEY);
    const valeur = is_object(row) ? row.valeur : undefined;
    return Array.isArray(valeur) ? valeur : [];
  });
}

export function store_pending(list: readonly unknown[]): Promise<void> {
  return write_transaction([META_TABLE], async (tx) => {
    await tx.objectStore(META_TABLE).put({ cle: PENDING_KEY, valeur: [...list] });
  });
}

/**
 * Applies one change; answers whether it touched the store. A change naming
 * a table that is not a module table, or of an unknown shape, is skipped.
 * A store failure is thrown.
 */
export async function apply_change(change: unknown, moduleTables: ReadonlySet<string>): Promise<boolean> {
  if (!is_object(change) || typeof change.table !== 'string' || !moduleTables.has(change.table)) return false;
  const author = typeof change.utilisateur === 'string' && change.utilisateur !== '' ? change.utilisateur : DEFAULT_AUTHOR;
  if (change.type === 'upsert' && is_object(change.record)) {
    // The stored record keeps the collaborator's op_uuid: a replay is then a no-op.
    const values = { ...(change.record as RecordValues) };
    if (typeof change.op_uuid === 'string' && change.op_uuid !== '') values.op_uuid = change.op_uuid;
    await save_record(change.table, values, author, false);
    return true;
  }
  if (change.type === 'delete' && typeof change.id === 'string' && change.id !== '') {
    await delete_records(change.table, [change.id], author);
    return true;
  }
  return false;
}

export interface AppliedChanges {
  applied: number;
  /** Changes not applied because the store failed: kept for the next pull. */
  rest: unknown[];
}

/** Applies `queue` in order, stopping at the first store failure. */
export async function apply_changes(queue: readonly unknown[], moduleTables: ReadonlySet<string>): Promise<AppliedChanges> {
  let applied = 0;
  for (let i = 0; i < queue.length; i++) {
    try {
      if (await apply_change(queue[i], moduleTables)) applied++;
    } catch (cause) {
      console.error(cause);
      return { applied, rest: queue.slice(i) };
    }
  }
  return { applied, rest: [] };
}

/** Accounts the server changed (first access) replace the stored ones with the same id. */
export function store_accounts(accounts: readonly Account[]): Promise<void> {
  return write_transaction(['comptes'], async (tx) => {
    const store = tx.objectStore('comptes');
    for (const account of accounts) {
      if (typeof account.id === 'string' && account.id !== '') await store.put(account);
    }
  });
}
