// The team server keeps each collaborator's change until this device
// acknowledges it, which it does only once the change is in the registers or
// set aside here. A change written and not yet acknowledged is remembered in
// meta `mutations_wifi_appliquees`, in the same transaction as its write, so
// that the server handing it over again does not write it twice. A change the registers cannot take is set aside with its
// reason (meta `mutations_wifi_ecartees`), shown to the owner and retried on
// demand, so it never holds up the changes behind it. Meta
// `mutations_wifi_a_appliquer` holds what an earlier version of this device
// had taken from the server without applying it: it goes first.
import { read_transaction, write_transaction, type StoreTransaction } from '../store/db';
import { now_iso } from '../store/clock';
import { META_TABLE } from '../store/tombstones';
import { is_object } from './server_status';

export const PENDING_KEY = 'mutations_wifi_a_appliquer';
export const SET_ASIDE_KEY = 'mutations_wifi_ecartees';
export const APPLIED_KEY = 'mutations_wifi_appliquees';

export type Change = { [key: string]: unknown };

export interface SetAsideChange {
  change: Change;
  /** The French sentence shown to the owner. */
  raison: string;
  /** The registers hold another version of the record: settled in the conflict window. */
  conflit: boolean;
  le: string;
}

interface MetaTx {
  objectStore(name: typeof META_TABLE): { get(key: string): Promise<unknown> };
}

async function list_in(tx: MetaTx, key: string): Promise<unknown[]> {
  const row: unknown = await tx.objectStore(META_TABLE).get(key);
  const valeur = is_object(row) ? row.valeur : undefined;
  return Array.isArray(valeur) ? valeur : [];
}

async function put_list(tx: StoreTransaction, key: string, list: readonly unknown[]): Promise<void> {
  await tx.objectStore(META_TABLE).put({ cle: key, valeur: [...list] });
}

export function op_of(change: unknown): string {
  return is_object(change) && typeof change.op_uuid === 'string' ? change.op_uuid : '';
}

function is_set_aside(value: unknown): value is SetAsideChange {
  return is_object(value) && is_object(value.change) && typeof value.raison === 'string';
}

export function read_pending(): Promise<Change[]> {
  return read_transaction([META_TABLE], async (tx) => (await list_in(tx, PENDING_KEY)).filter(is_object));
}

/** These waiting changes are in the registers or set aside. */
export function drop_pending(ops: ReadonlySet<string>): Promise<void> {
  return write_transaction([META_TABLE], async (tx) => {
    const pending = await list_in(tx, PENDING_KEY);
    const kept = pending.filter((c) => !ops.has(op_of(c)));
    if (kept.length !== pending.length) await put_list(tx, PENDING_KEY, kept);
  });
}

export function read_applied(): Promise<Set<string>> {
  return read_transaction([META_TABLE], async (tx) => new Set((await list_in(tx, APPLIED_KEY)).filter((v): v is string => typeof v === 'string')));
}

/** Within the transaction that writes the change. */
export async function note_applied(tx: StoreTransaction, op: string): Promise<void> {
  if (op === '') return;
  const applied = await list_in(tx, APPLIED_KEY);
  if (!applied.includes(op)) await put_list(tx, APPLIED_KEY, [...applied, op]);
}

/** Acknowledged: the server will not hand these over again. */
export function forget_applied(ops: ReadonlySet<string>): Promise<void> {
  return write_transaction([META_TABLE], async (tx) => {
    const applied = await list_in(tx, APPLIED_KEY);
    const kept = applied.filter((op) => typeof op !== 'string' || !ops.has(op));
    if (kept.length !== applied.length) await put_list(tx, APPLIED_KEY, kept);
  });
}

export function read_set_aside(): Promise<SetAsideChange[]> {
  return read_transaction([META_TABLE], async (tx) => (await list_in(tx, SET_ASIDE_KEY)).filter(is_set_aside));
}

/** Sets `change` aside, or gives the one already there its new reason. */
export function set_aside(change: Change, raison: string, conflit: boolean): Promise<void> {
  const op = op_of(change);
  return write_transaction([META_TABLE], async (tx) => {
    const aside = await list_in(tx, SET_ASIDE_KEY);
    const entry: SetAsideChange = { change, raison, conflit, le: now_iso() };
    const at = op === '' ? -1 : aside.findIndex((a) => is_set_aside(a) && op_of(a.change) === op);
    if (at >= 0) aside[at] = entry;
    else aside.push(entry);
    await put_list(tx, SET_ASIDE_KEY, aside);
  });
}

/** Forgets the set-aside changes that `drop` names. */
export function drop_set_aside(drop: (a: SetAsideChange) => boolean): Promise<void> {
  return write_transaction([META_TABLE], async (tx) => {
    const aside = await list_in(tx, SET_ASIDE_KEY);
    const kept = aside.filter((a) => !is_set_aside(a) || !drop(a));
    if (kept.length !== aside.length) await put_list(tx, SET_ASIDE_KEY, kept);
  });
}
