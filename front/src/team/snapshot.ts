// The snapshot the principal publishes to its team server: the profile, every
// account, the invitations and the module tables as the record store holds them.
import type { Account, Structure } from '../accounts/account_store';
import { list_accounts } from '../accounts/account_store';
import { read_invitations } from '../accounts/invitations';
import type { Invitation } from '../core';
import { APP_NAME, APP_VERSION } from '../shell/texts';
import { overlay_structure } from '../shell/settings/structure';
import { store_modules } from '../store/db';
import { read_parametre } from '../store/parametres';
import { list_records, type StoredRecord } from '../store/records';
import { read_tombstones, type Tombstone } from '../store/tombstones';

export const PACKAGE_ID = 'com.veldor.solvane';

export interface Snapshot {
  app_nom: string;
  app_version: string;
  identifiant_paquet: string;
  structure: Structure;
  comptes: Account[];
  invitations: Invitation[];
  tables: { [table: string]: StoredRecord[] };
  tombstones: Tombstone[];
}

/** Each invitation carries its expiry in milliseconds, taken from its text when missing. */
function with_expiry_ms(invitation: Invitation): Invitation {
  if (typeof invitation.expire_le_ms === 'number') return invitation;
  const parsed = Date.parse(String(invitation.expire_le));
  return { ...invitation, expire_le_ms: Number.isNaN(parsed) ? 0 : parsed };
}

/** `memory` holds what the screens have when the store has no row yet. */
export async function build_snapshot(memory: { structure: Structure; invitations: readonly Invitation[] }): Promise<Snapshot> {
  const stored = await read_parametre<unknown>('structure');
  const tables: Snapshot['tables'] = {};
  // list_records leaves training records out.
  for (const m of await store_modules()) tables[m.table] = await list_records(m.table);
  return {
    app_nom: APP_NAME,
    app_version: APP_VERSION,
    identifiant_paquet: PACKAGE_ID,
    structure: stored === undefined ? memory.structure : overlay_structure(stored),
    comptes: await list_accounts(),
    invitations: ((await read_invitations()) ?? [...memory.invitations]).map(with_expiry_ms),
    tables,
    tombstones: await read_tombstones(),
  };
}
