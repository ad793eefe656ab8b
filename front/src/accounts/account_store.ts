// Accounts in the table `comptes`, and the owner's creation at first start.
// No PIN or password is ever stored: only its salted hash.
import { now_iso, random_uuid } from '../store/clock';
import { read_transaction, write_transaction } from '../store/db';
import { StoreError } from '../store/errors';
import { append_journal_entry } from '../store/journal';
import { hash_credential, random_hex } from './credentials';
import { is_six_digits } from './pin';

export const ACCOUNTS_TABLE = 'comptes';
/** Settings row holding the organisation profile. */
export const STRUCTURE_KEY = 'structure';
export const OWNER_ROLE = 'proprietaire';

const SALT_BYTES = 16;
const NO_IDENTIFIANT = "L'identifiant Propriétaire est obligatoire.";
const BAD_PIN = 'Le code PIN doit comporter exactement 6 chiffres.';

/** One user of the device. */
export interface Account {
  /** Random UUID, never changed. */
  id: string;
  /** Login name: the owner's as typed but trimmed; a collaborator's trimmed and lower-cased. */
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  /** "proprietaire", "gestionnaire", "operateur" or "lecteur"; anything else grants nothing. */
  role: string;
  /** 16 random bytes as 32 lower-case hexadecimal digits. */
  sel_hex: string;
  /** `hash_credential` of the PIN with `sel_hex`. */
  pin_hash_hex: string;
  /** Collaborators only: `hash_credential` of the password with the same salt. */
  mot_de_passe_hash_hex?: string;
  /** False once the owner has revoked the account; accounts are never deleted. */
  actif: boolean;
  /** Collaborators only: true until the initial password and PIN are replaced. */
  premier_acces?: boolean;
  /** Collaborators only: WhatsApp number as typed, trimmed. */
  telephone_whatsapp?: string;
  /** Creation instant, UTC ISO with milliseconds. */
  cree_le: string;
}

/** The organisation profile: who issues the documents. */
export interface Structure {
  /** Organisation name: dashboard heading, document header, journal details. */
  nomOrganisme: string;
  /** Extra header lines printed under the name on documents. */
  niveaux: string[];
  /** Country code of the country list. */
  paysCode: string;
  /** Currency label appended to amounts and used for amounts in words. */
  devise: string;
  /** Top-right mentions of every A4 document, several lines. */
  mentionsDroite: string;
  /** City of "Fait à …, le …". */
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  /** Imported images, each as a data URL. */
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

const TEXT_FIELDS = ['id', 'identifiant', 'role', 'sel_hex', 'pin_hash_hex'] as const;

/** A stored row as an account; a row missing what sign-in needs is named, not used. */
export function checked_account(row: unknown): Account {
  if (typeof row !== 'object' || row === null || Array.isArray(row)) throw new StoreError('compte_illisible');
  const r = row as Record<string, unknown>;
  for (const key of TEXT_FIELDS) if (typeof r[key] !== 'string') throw new StoreError('compte_illisible');
  if (typeof r.actif !== 'boolean') throw new StoreError('compte_illisible');
  return {
    ...(r as unknown as Account),
    nom_affiche: typeof r.nom_affiche === 'string' ? r.nom_affiche : '',
    nom_complet: typeof r.nom_complet === 'string' ? r.nom_complet : '',
    cree_le: typeof r.cree_le === 'string' ? r.cree_le : '',
  };
}

/** The account as screens see it: no salt, no hash. */
export function account_view(account: Account): Account {
  return { ...account, sel_hex: '', pin_hash_hex: '', mot_de_passe_hash_hex: '' };
}

/** Every account, in primary-key order. */
export function list_accounts(): Promise<Account[]> {
  return read_transaction([ACCOUNTS_TABLE], async (tx) => {
    const rows: unknown = await tx.objectStore(ACCOUNTS_TABLE).getAll();
    return (Array.isArray(rows) ? rows : []).map(checked_account);
  });
}

export function find_account(id: string): Promise<Account | undefined> {
  return read_transaction([ACCOUNTS_TABLE], async (tx) => {
    const row: unknown = await tx.objectStore(ACCOUNTS_TABLE).get(id);
    return row === undefined ? undefined : checked_account(row);
  });
}

/**
 * Creates the owner account: salt, PIN hash, the account, the profile and the
 * journal's first entry, all written in one transaction. Signing in and
 * opening the dashboard are the set-up screen's part.
 */
export async function create_owner(
  identifiant: string,
  pin: string,
  structure: Structure,
): Promise<Account> {
  const name = identifiant.trim();
  if (name === '') throw new Error(NO_IDENTIFIANT);
  if (!is_six_digits(pin)) throw new Error(BAD_PIN);
  const sel_hex = random_hex(SALT_BYTES);
  // Hashed before the transaction opens: only store requests may be awaited inside it.
  const pin_hash_hex = await hash_credential(pin, sel_hex);
  const account: Account = {
    id: random_uuid(),
    identifiant: name,
    nom_affiche: name,
    nom_complet: structure.signataireNom !== '' ? structure.signataireNom : name,
    role: OWNER_ROLE,
    sel_hex,
    pin_hash_hex,
    actif: true,
    cree_le: now_iso(),
  };
  return write_transaction([ACCOUNTS_TABLE, 'parametres', 'journal'], async (tx) => {
    // Two submits racing must not leave two owners: the second one finds the first.
    const owners = await tx.objectStore(ACCOUNTS_TABLE).index('role').count(OWNER_ROLE);
    if (owners > 0) throw new StoreError('proprietaire_existant');
    await tx.objectStore(ACCOUNTS_TABLE).add(account);
    await tx.objectStore('parametres').put({ cle: STRUCTURE_KEY, valeur: structure });
    await append_journal_entry(tx, {
      utilisateur: name,
      action: 'INITIALISATION',
      cible: 'appareil_maitre',
      details: structure.nomOrganisme,
    });
    return account;
  });
}
