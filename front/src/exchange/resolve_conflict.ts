// Applying the user's choice on a conflict. On this device the chosen record
// is stored with a version above both sides, so it wins on both devices at
// the next exchange. A phone in a team hands its Wi-Fi conflicts to the
// desktop instead, through the resolver it installs.
import { record_version } from '../core';
import { now_iso, random_uuid } from '../store/clock';
import { write_transaction } from '../store/db';
import { append_journal_entry, JOURNAL_TABLE } from '../store/journal';
import { drop_first_conflict, type ConflictEntry } from './conflict_queue';

export type ConflictChoice = 'local' | 'distant';

const SHOWN_ID = 10;

/** A choice the team server did not take: the conflict stays open and the window says why. */
export class ResolutionRefused extends Error {}

/** Answers the message line, or throws (ResolutionRefused when refused) and the entry stays. */
export type WifiResolver = (entry: ConflictEntry, choice: ConflictChoice) => Promise<string>;
let wifiResolver: WifiResolver | null = null;

/** Installed by a secondary device while it holds a team session. */
export function set_wifi_conflict_resolver(resolver: WifiResolver | null): void {
  wifiResolver = resolver;
}


export function resolved_message(id: string, choice: ConflictChoice): string {
  const kept = choice === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return `Conflit résolu sur ${id.slice(0, SHOWN_ID)} (${kept}).`;
}

/** Stores the chosen record on this device and journals it; answers the message line. */
export async function resolve_here(entry: ConflictEntry, choice: ConflictChoice, utilisateur: string): Promise<string> {
  const version = Math.max(record_version(entry.local), record_version(entry.distant)) + 1;
  const chosen = choice === 'local' ? entry.local : entry.distant;
  const record = { ...chosen, version_enregistrement: version, op_uuid: random_uuid(), modifie_le: now_iso() };
  await write_transaction([entry.table, JOURNAL_TABLE], async (tx) => {
    await tx.objectStore(entry.table).put(record);
    await append_journal_entry(tx, {
      utilisateur,
      action: choice === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT',
      cible: `${entry.table}:${entry.id}`,
      details: `version=${version}`,
    });
  });
  return resolved_message(entry.id, choice);
}

/**
 * Applies the choice on the first conflict, then takes it off the queue. A
 * store error leaves it at the head of the queue and is rethrown.
 */
export async function resolve_conflict(entry: ConflictEntry, choice: ConflictChoice, utilisateur: string): Promise<string> {
  const message =
    entry.source === 'wifi' && wifiResolver !== null
      ? await wifiResolver(entry, choice)
      : await resolve_here(entry, choice, utilisateur);
  drop_first_conflict();
  return message;
}
