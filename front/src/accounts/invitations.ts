// The team's invitations in meta `invitations_equipe`, newest first, and the
// making of a new one. The rules (code, expiry, list limit) are the core's.
import { create_invitation, type Invitation } from '../core';
import { now_ms } from '../store/clock';
import { read_transaction, write_transaction, type StoreTransaction } from '../store/db';
import { META_TABLE } from '../store/tombstones';
import { random_bytes } from './credentials';
import type { Account } from './account_store';

export const INVITATIONS_KEY = 'invitations_equipe';

interface MetaReader {
  objectStore(name: typeof META_TABLE): { get(key: string): Promise<unknown> };
}

/** The stored list, or undefined when none was ever stored; members that are not objects are dropped. */
export async function invitations_in(tx: MetaReader): Promise<Invitation[] | undefined> {
  const row: unknown = await tx.objectStore(META_TABLE).get(INVITATIONS_KEY);
  const valeur = typeof row === 'object' && row !== null ? (row as { valeur?: unknown }).valeur : undefined;
  if (!Array.isArray(valeur)) return undefined;
  return valeur.filter((i): i is Invitation => typeof i === 'object' && i !== null && !Array.isArray(i));
}

export function read_invitations(): Promise<Invitation[] | undefined> {
  return read_transaction([META_TABLE], (tx) => invitations_in(tx));
}

export async function store_invitations(tx: StoreTransaction, list: readonly Invitation[]): Promise<void> {
  await tx.objectStore(META_TABLE).put({ cle: INVITATIONS_KEY, valeur: [...list] });
}

export function replace_invitations(list: readonly Invitation[]): Promise<void> {
  return write_transaction([META_TABLE], (tx) => store_invitations(tx, list));
}

/** One unsigned 32-bit draw from the platform's secure generator. */
export function random_draw(): number {
  const b = random_bytes(4);
  return ((b[0] ?? 0) * 0x1000000 + ((b[1] ?? 0) << 16) + ((b[2] ?? 0) << 8) + (b[3] ?? 0)) >>> 0;
}

/** A fresh invitation for `account`, its link under `baseAddress`. */
export function new_invitation(account: Account, baseAddress: string): Invitation {
  return create_invitation(
    {
      compteId: account.id,
      identifiant: account.identifiant,
      nomComplet: account.nom_complet,
      telephone: account.telephone_whatsapp ?? '',
    },
    baseAddress,
    now_ms(),
    random_draw(),
  );
}
