// Conflicts waiting for the user's choice: launch state only, never stored.
// New conflicts go to the end; the window shows the first.
import { useEffect, useState } from 'preact/hooks';

export type StoredValues = Record<string, unknown>;

export interface ConflictEntry {
  table: string;
  id: string;
  /** This device's record (on a phone: the version it tried to write). */
  local: StoredValues;
  /** The package's record (on a phone: the desktop's current version). */
  distant: StoredValues;
  source: 'paquet' | 'wifi';
}

let queue: readonly ConflictEntry[] = [];
const listeners = new Set<(q: readonly ConflictEntry[]) => void>();

function set(next: readonly ConflictEntry[]): void {
  queue = next;
  for (const l of listeners) l(queue);
}

export function conflict_queue(): readonly ConflictEntry[] {
  return queue;
}

export function add_conflicts(entries: readonly ConflictEntry[]): void {
  if (entries.length > 0) set([...queue, ...entries]);
}

/** Removes the entry shown, once its choice is applied. */
export function drop_first_conflict(): void {
  set(queue.slice(1));
}

/** "Reporter" and the Back action: forget every pending conflict; nothing is written. */
export function clear_conflicts(): void {
  if (queue.length > 0) set([]);
}

export function useConflictQueue(): readonly ConflictEntry[] {
  const [current, setCurrent] = useState(queue);
  useEffect(() => {
    listeners.add(setCurrent);
    setCurrent(queue);
    return () => void listeners.delete(setCurrent);
  }, []);
  return current;
}

// The outcome of each resolution, for the message line of the screen that
// imported the conflicts (the window itself closes with the last one).
type Announcement = (message: string, error: boolean) => void;
const announcements = new Set<Announcement>();

export function announce_resolution(message: string, error: boolean): void {
  for (const a of announcements) a(message, error);
}

export function useResolutionMessages(onMessage: Announcement): void {
  useEffect(() => {
    announcements.add(onMessage);
    return () => void announcements.delete(onMessage);
  }, [onMessage]);
}
