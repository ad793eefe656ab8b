// Collaborators' changes as the team server hands them over, and the writing
// of one of them into the registers. A change made on a phone from a version
// of the record that the registers no longer hold is not written over the
// newer one: it comes back as a conflict for the owner to settle.
import type { Account } from '../accounts/account_store';
import type { Invitation, RecordValues } from '../core';
import type { ConflictEntry, StoredValues } from '../exchange/conflict_queue';
import { read_transaction } from '../store/db';
import { delete_records, save_record } from '../store/records';
import { note_applied, type Change } from './handover';
import { is_object, read_sessions, type TeamSession } from './server_status';

/** Author of a change whose sender has no identifiant. */
export const DEFAULT_AUTHOR = 'collab_wifi';

export interface PullResult {
  mutations: Change[];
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
    mutations: Array.isArray(parsed.mutations) ? parsed.mutations.filter(is_object) : [],
    comptes_maj: Array.isArray(comptes) ? (comptes.filter(is_object) as unknown as Account[]) : null,
    invitations_maj: Array.isArray(invitations) ? (invitations.filter(is_object) as unknown as Invitation[]) : null,
    sessions: read_sessions(parsed.sessions),
    revision: typeof parsed.revision === 'number' ? parsed.revision : undefined,
  };
}

export type Applied = { kind: 'applied' } | { kind: 'skipped' } | { kind: 'conflict'; entry: ConflictEntry };

function version_of(record: StoredValues): number {
  const v = record.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

async function stored_record(table: string, id: string): Promise<StoredValues | undefined> {
  return read_transaction([table], async (tx) => {
    const found: unknown = await tx.objectStore(table).get(id);
    return is_object(found) ? found : undefined;
  });
}

/**
 * The record the change was made from is no longer the registers' one: the
 * registers' record was written since by someone else. Told by the operation
 * that last wrote it when the server names it, else by its version.
 */
function outdated(stored: StoredValues, change: Change, op: string): boolean {
  if (stored.op_uuid === op) return false;
  if (typeof change.base_op_uuid === 'string' && change.base_op_uuid !== '') return stored.op_uuid !== change.base_op_uuid;
  return typeof change.base_version === 'number' && version_of(stored) > change.base_version;
}

/**
 * Writes one change into the registers, once: `applied` holds the changes
 * already written. A change naming a table that is not a module table, or of
 * an unknown shape, is skipped. A store failure is thrown.
 */
export async function apply_change(change: Change, moduleTables: ReadonlySet<string>, applied: ReadonlySet<string>): Promise<Applied> {
  const op = typeof change.op_uuid === 'string' ? change.op_uuid : '';
  if (op !== '' && applied.has(op)) return { kind: 'skipped' };
  if (typeof change.table !== 'string' || !moduleTables.has(change.table)) return { kind: 'skipped' };
  const table = change.table;
  const author = typeof change.utilisateur === 'string' && change.utilisateur !== '' ? change.utilisateur : DEFAULT_AUTHOR;
  const remember = (tx: Parameters<typeof note_applied>[0]) => note_applied(tx, op);
  if (change.type === 'upsert' && is_object(change.record)) {
    const values = { ...(change.record as RecordValues) };
    const id = typeof values.id === 'string' ? values.id : '';
    const stored = id === '' ? undefined : await stored_record(table, id);
    if (stored !== undefined && outdated(stored, change, op)) {
      return { kind: 'conflict', entry: { table, id, local: stored, distant: values, source: 'wifi' } };
    }
    // The stored record keeps the collaborator's op_uuid: a replay is then a no-op.
    if (op !== '') values.op_uuid = op;
    await save_record(table, values, author, false, remember);
    return { kind: 'applied' };
  }
  if (change.type === 'delete' && typeof change.id === 'string' && change.id !== '') {
    await delete_records(table, [change.id], author, remember);
    return { kind: 'applied' };
  }
  return { kind: 'skipped' };
}
