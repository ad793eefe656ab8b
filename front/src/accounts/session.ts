// Who works on this device: the start-up decision, the accounts offered on
// the lock screen and `sign_in`. The shell holds the resulting state.
import type { Account } from './account_store';
import { is_six_digits } from './pin';
import {
  LOCK_START_REASON,
  SIGN_IN_BAD_PIN,
  SIGN_IN_FAILED,
  SIGN_IN_NO_IDENTIFIANT,
  SIGN_IN_REVOKED,
  SIGN_IN_UNKNOWN,
  SIGN_IN_WRONG_PIN,
} from './texts';

/** Launch-scoped value naming the signed-in account. */
export const SESSION_UID_KEY = 'veldor-session-uid';


export type StartDecision =
  | { etat: 'installation' }
  | { etat: 'ouvert'; compte: Account }
  | { etat: 'verrouille'; compte: Account; raison: string };

// Primary keys are compared as the store orders them (code units).
function byPrimaryKey(a: Account, b: Account): number {
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

export function decide_start(accounts: readonly Account[], sessionUid: string | null): StartDecision {
  if (accounts.length === 0) return { etat: 'installation' };
  const remembered = accounts.find((a) => a.id === sessionUid && a.actif === true);
  if (remembered !== undefined) return { etat: 'ouvert', compte: remembered };
  const first = [...accounts].sort(byPrimaryKey)[0] as Account;
  return { etat: 'verrouille', compte: first, raison: LOCK_START_REASON };
}

const collator = new Intl.Collator('fr', { sensitivity: 'base', numeric: true });

/** Active accounts, the owner first, then by identifiant. */
export function offered_accounts(accounts: readonly Account[]): Account[] {
  return accounts
    .filter((a) => a.actif === true)
    .sort((a, b) => {
      const owner = Number(b.role === 'proprietaire') - Number(a.role === 'proprietaire');
      return owner !== 0 ? owner : collator.compare(a.identifiant, b.identifiant);
    });
}

/** The identifiant the account field starts with. */
export function initial_identifiant(accounts: readonly Account[]): string {
  const first = offered_accounts(accounts)[0] ?? [...accounts].sort(byPrimaryKey)[0];
  return first?.identifiant ?? '';
}

export type HashFn = (secret: string, selHex: string) => Promise<string>;

export interface SignInEnv {
  accounts: readonly Account[];
  hash: HashFn;
  /** Told when the PIN hash starts and ends, so the screen can hold its keys. */
  verifying?: (on: boolean) => void;
}

export type SignInOutcome =
  | { ok: true; compte: Account }
  /** `pinIncorrect`: the red state, and the PIN field is emptied. */
  | { ok: false; message: string; pinIncorrect: boolean };

function refuse(message: string, pinIncorrect = false): SignInOutcome {
  return { ok: false, message, pinIncorrect };
}

export async function sign_in(identifiant: string, pin: string, env: SignInEnv): Promise<SignInOutcome> {
  const wanted = identifiant.trim().toLowerCase();
  if (wanted === '') return refuse(SIGN_IN_NO_IDENTIFIANT);
  if (!is_six_digits(pin)) return refuse(SIGN_IN_BAD_PIN);
  const compte = env.accounts.find((a) => a.identifiant.toLowerCase() === wanted);
  if (compte === undefined) return refuse(SIGN_IN_UNKNOWN);
  // A revoked account is refused before any hash is spent on it.
  if (compte.actif !== true) return refuse(SIGN_IN_REVOKED);
  env.verifying?.(true);
  let digest: string;
  try {
    digest = await env.hash(pin, compte.sel_hex);
  } catch {
    return refuse(SIGN_IN_FAILED);
  } finally {
    env.verifying?.(false);
  }
  if (digest !== compte.pin_hash_hex) return refuse(SIGN_IN_WRONG_PIN, true);
  return { ok: true, compte };
}
