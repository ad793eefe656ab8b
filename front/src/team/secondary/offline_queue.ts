// The changes a collaborator's device could not send yet, kept across
// reloads and restarts of the browser, oldest first; and the copied tables
// with those changes laid over them, so the screens show what was typed.
import type { KeyValueStore } from '../../shell/prefs';
import type { Json, Mutation } from './team_api';

export const QUEUE_KEY = 'veldor-wifi-offline-queue';

export type Tables = Record<string, Json[]>;

function isMutation(value: unknown): value is Mutation {
  if (typeof value !== 'object' || value === null) return false;
  const m = value as Record<string, unknown>;
  return typeof m.op_uuid === 'string' && (m.type === 'upsert' || m.type === 'delete') && typeof m.table === 'string';
}

/** An unreadable value counts as an empty queue; it is left as it is until the next change. */
export function read_queue(prefs: KeyValueStore): Mutation[] {
  const text = prefs.getItem(QUEUE_KEY);
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter(isMutation) : [];
  } catch {
    return [];
  }
}

export function store_queue(prefs: KeyValueStore, queue: readonly Mutation[]): void {
  prefs.setItem(QUEUE_KEY, JSON.stringify(queue));
}

/** A change with the same `op_uuid` is replaced; the new one goes to the end. */
export function with_mutation(queue: readonly Mutation[], mutation: Mutation): Mutation[] {
  return [...queue.filter((m) => m.op_uuid !== mutation.op_uuid), mutation];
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
