// The changes a collaborator's device has not handed to the desktop yet, kept
// across reloads and restarts of the browser, oldest first, one list per
// account; and the copied tables with the waiting changes laid over them, so
// the screens show what was typed. A change the desktop refused stays in the
// same list, marked with the desktop's reason, until its author sends it
// again, edits it or discards it.
import type { CheckedStore, KeyValueStore } from '../../shell/prefs';
import type { Json, Mutation } from './team_api';

const QUEUE_PREFIX = 'veldor-wifi-offline-queue';

export type Tables = Record<string, Json[]>;

/** Why the desktop did not take a change. */
export interface Refusal {
  raison: string;
  /** The HTTP status, or null when the answer had none worth showing. */
  statut: number | null;
  le: string;
}

/** A kept change: forced when it carries the user's choice from the conflict window. */
export type Draft = Mutation & { force?: boolean; refus?: Refusal };

/** Each account keeps its own drafts: another collaborator on this browser never sends them. */
export function queue_key(account: { id: string; identifiant: string }): string {
  return account.id !== '' ? `${QUEUE_PREFIX}:${account.id}` : `${QUEUE_PREFIX}:identifiant:${account.identifiant}`;
}

function isRefusal(value: unknown): value is Refusal {
  if (typeof value !== 'object' || value === null) return false;
  const r = value as Record<string, unknown>;
  return typeof r.raison === 'string' && (r.statut === null || typeof r.statut === 'number') && typeof r.le === 'string';
}

function isDraft(value: unknown): value is Draft {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const m = value as Record<string, unknown>;
  return (
    typeof m.op_uuid === 'string' &&
    (m.type === 'upsert' || m.type === 'delete') &&
    typeof m.table === 'string' &&
    (m.refus === undefined || isRefusal(m.refus))
  );
}

export interface ReadDrafts {
  drafts: Draft[];
  /** The stored text when it was not a clean list of drafts: to be kept aside, never overwritten. */
  unreadable: string | null;
}

export function read_drafts(prefs: KeyValueStore, key: string): ReadDrafts {
  const text = prefs.getItem(key);
  if (text === null) return { drafts: [], unreadable: null };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { drafts: [], unreadable: text };
  }
  if (!Array.isArray(parsed)) return { drafts: [], unreadable: text };
  const drafts = parsed.filter(isDraft);
  return { drafts, unreadable: drafts.length === parsed.length ? null : text };
}

/** False when the device refused to keep the list; the stored one is then unchanged. */
export function store_drafts(prefs: CheckedStore, key: string, drafts: readonly Draft[]): boolean {
  return prefs.writeItem(key, JSON.stringify(drafts));
}

/**
 * Copies an unreadable list under a key of its own that is not in use yet.
 * Answers that key, or null when the device refused to keep the copy.
 */
export function set_aside(prefs: CheckedStore, key: string, text: string, stamp: string): string | null {
  let aside = `${key}:illisible:${stamp}`;
  for (let n = 2; prefs.getItem(aside) !== null; n += 1) aside = `${key}:illisible:${stamp}:${n}`;
  return prefs.writeItem(aside, text) ? aside : null;
}

/** Waiting to be sent: neither refused nor set aside by the desktop. */
export function waiting(drafts: readonly Draft[]): Draft[] {
  return drafts.filter((d) => d.refus === undefined);
}

export function refused(drafts: readonly Draft[]): Draft[] {
  return drafts.filter((d) => d.refus !== undefined);
}

/** A change with the same `op_uuid` is replaced; the new one goes to the end. */
export function with_mutation(queue: readonly Draft[], mutation: Draft): Draft[] {
  return [...queue.filter((m) => m.op_uuid !== mutation.op_uuid), mutation];
}

/** What the desktop is sent: the mutation alone, without this device's marks. */
export function as_sent(draft: Draft): Mutation {
  const { force: _force, refus: _refus, ...mutation } = draft;
  return mutation;
}

/** Applies the queued changes, in order, to copies of the tables they name. */
export function lay_over(tables: Tables, queue: readonly Mutation[]): Tables {
  const out: Tables = { ...tables };
  for (const m of queue) {
    const rows = out[m.table];
    if (rows === undefined) continue;
    if (m.type === 'delete') {
      out[m.table] = rows.filter((r) => r.id !== m.id);
    } else if (m.record !== undefined) {
      const record = m.record;
      const at = rows.findIndex((r) => r.id === record.id);
      out[m.table] = at >= 0 ? rows.map((r, i) => (i === at ? record : r)) : [record, ...rows];
    }
  }
  return out;
}
