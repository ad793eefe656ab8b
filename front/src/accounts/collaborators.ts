// The owner's work on collaborators: creation with a first invitation, a new
// invitation, revocation and reactivation, and checking a code on this device.
// Every change and its journal entry are written in one transaction.
import { check_invitation, with_invitation, type Invitation } from '../core';
import { now_iso, now_ms, random_uuid } from '../store/clock';
import { write_transaction } from '../store/db';
import { append_journal_entry, JOURNAL_TABLE } from '../store/journal';
import { META_TABLE } from '../store/tombstones';
import { ACCOUNTS_TABLE, OWNER_ROLE, type Account } from './account_store';
import { hash_credential, random_hex } from './credentials';
import { invitations_in, new_invitation, store_invitations } from './invitations';
import { is_six_digits } from './pin';
import * as T from './texts';

const SALT_BYTES = 16;
const MIN_PASSWORD = 6;
/** The roles the creation form offers; a second owner is never made here. */
export const OFFERED_ROLES = ['gestionnaire', 'operateur', 'lecteur'] as const;

export interface NewCollaborator {
  nomComplet: string;
  identifiant: string;
  pin: string;
  motDePasse: string;
  telephone: string;
  role: string;
}

export type Outcome<T> = { ok: true; message: string; value: T } | { ok: false; message: string };

export interface Created {
  account: Account;
  invitation: Invitation;
}

/** The one message for every missing or too short field, or null when the form is complete. */
export function creation_problem(form: NewCollaborator): string | null {
  const complete =
    form.nomComplet.trim() !== '' &&
    form.identifiant.trim() !== '' &&
    form.motDePasse.length >= MIN_PASSWORD &&
    is_six_digits(form.pin) &&
    (OFFERED_ROLES as readonly string[]).includes(form.role);
  return complete ? null : T.CREATE_INCOMPLETE;
}

function same_identifiant(a: string, b: string): boolean {
  return a.toLowerCase() === b.toLowerCase();
}

/**
 * Creates the account (first access protected) and its first invitation.
 * `owner` is the signed-in identifiant, author of the journal entry.
 */
export async function create_collaborator(
  form: NewCollaborator,
  owner: string,
  baseAddress: string,
): Promise<Outcome<Created>> {
  const problem = creation_problem(form);
  if (problem !== null) return { ok: false, message: problem };
  const identifiant = form.identifiant.trim().toLowerCase();
  const sel_hex = random_hex(SALT_BYTES);
  // Hashed before the transaction opens: only store requests may be awaited inside it.
  const pin_hash_hex = await hash_credential(form.pin, sel_hex);
  const mot_de_passe_hash_hex = await hash_credential(form.motDePasse, sel_hex);
  const account: Account = {
    id: random_uuid(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: form.nomComplet.trim(),
    role: form.role,
    sel_hex,
    pin_hash_hex,
    mot_de_passe_hash_hex,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: form.telephone.trim(),
    cree_le: now_iso(),
  };
  const invitation = new_invitation(account, baseAddress);
  return write_transaction([ACCOUNTS_TABLE, META_TABLE, JOURNAL_TABLE], async (tx) => {
    const accounts = (await tx.objectStore(ACCOUNTS_TABLE).getAll()) as Account[];
    if (accounts.some((a) => same_identifiant(String(a.identifiant), identifiant))) {
      return { ok: false, message: T.IDENTIFIANT_TAKEN };
    }
    await tx.objectStore(ACCOUNTS_TABLE).add(account);
    await store_invitations(tx, with_invitation((await invitations_in(tx)) ?? [], invitation));
    await append_journal_entry(tx, {
      utilisateur: owner,
      action: 'AJOUT_COLLABORATEUR',
      cible: identifiant,
      details: account.role,
    });
    return { ok: true, message: T.CREATED(invitation.code), value: { account, invitation } };
  });
}

/** A new 15-minute invitation for an active collaborator; no journal entry. */
export async function invite_collaborator(account: Account, baseAddress: string): Promise<Outcome<Invitation>> {
  if (account.role === OWNER_ROLE || account.actif !== true) return { ok: false, message: '' };
  const invitation = new_invitation(account, baseAddress);
  await write_transaction([META_TABLE], async (tx) => {
    await store_invitations(tx, with_invitation((await invitations_in(tx)) ?? [], invitation));
  });
  return { ok: true, message: T.INVITED(account.nom_complet, invitation.code), value: invitation };
}

/**
 * Revokes or reactivates a collaborator. The owner's account is never
 * touched: the request is ignored (ok false, no message).
 */
export async function set_collaborator_active(
  id: string,
  actif: boolean,
  owner: string,
): Promise<Outcome<Account>> {
  return write_transaction([ACCOUNTS_TABLE, JOURNAL_TABLE], async (tx) => {
    const store = tx.objectStore(ACCOUNTS_TABLE);
    const stored = (await store.get(id)) as Account | undefined;
    if (stored === undefined || stored.role === OWNER_ROLE) return { ok: false, message: '' };
    const account: Account = { ...stored, actif };
    await store.put(account);
    await append_journal_entry(tx, {
      utilisateur: owner,
      action: actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB',
      cible: account.identifiant,
      details: account.role,
    });
    const message = actif ? T.REACTIVATED(account.identifiant) : T.REVOKED(account.identifiant);
    return { ok: true, message, value: account };
  });
}

/** The owner checks a code typed on this device; a valid one is consumed. */
export async function validate_invitation_code(code: string): Promise<Outcome<Invitation>> {
  if (!is_six_digits(code)) return { ok: false, message: T.CODE_NOT_SIX_DIGITS };
  return write_transaction([META_TABLE, JOURNAL_TABLE], async (tx): Promise<Outcome<Invitation>> => {
    const list = (await invitations_in(tx)) ?? [];
    const index = list.findIndex((i) => i.code === code);
    const found = list[index];
    if (found === undefined) return { ok: false, message: T.CODE_UNKNOWN };
    const check = check_invitation(found, code, now_ms());
    if (!check.valide) return { ok: false, message: check.raison || T.CODE_REFUSED };
    const consumed: Invitation = { ...found, statut: 'consommee' };
    await store_invitations(tx, list.map((i, n) => (n === index ? consumed : i)));
    await append_journal_entry(tx, {
      utilisateur: found.identifiant,
      action: 'INVITATION_VALIDEE',
      cible: code,
      details: '15min_ok',
    });
    return { ok: true, message: T.CODE_VALIDATED(found.code, found.nom_complet, found.identifiant), value: consumed };
  });
}
