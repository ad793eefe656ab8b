// The join screen's two steps, in the order their checks are made: the
// invitation code, then the sign-in (first access: new password and PIN).
// Each answers the message to show, or what the shell needs to open.
import type { Account } from '../../accounts/account_store';
import { is_six_digits } from '../../accounts/pin';
import { account_from_view } from './account_view';
import { said, type TeamApi } from './team_api';
import * as T from './texts';

const NEW_PASSWORD_MIN = 6;

/** What the desktop said about the account so far. */
export interface AccountFacts {
  identifiant: string;
  /** Shown as "Collaborateur : …" once known. */
  name: string;
  salt: string | null;
  /** Assumed until the desktop says otherwise. */
  hasPassword: boolean;
  firstAccess: boolean;
  /** The validated invitation code, or empty. */
  code: string;
}

export const NO_FACTS: AccountFacts = { identifiant: '', name: '', salt: null, hasPassword: true, firstAccess: false, code: '' };

export type JoinOutcome = { ok: false; message: string } | { ok: true; facts: AccountFacts; info: string };

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export async function validate_invitation(code: string, api: TeamApi, deviceLabel: string): Promise<JoinOutcome> {
  if (!is_six_digits(code)) return { ok: false, message: T.CODE_INVALID };
  const answer = await api.join(code, deviceLabel);
  if (answer === null) return { ok: false, message: T.CODE_UNREACHABLE };
  const identifiant = text(answer.identifiant);
  const salt = text(answer.sel_hex);
  if (answer.ok !== true || identifiant === '' || salt === '') return { ok: false, message: said(answer, T.CODE_REFUSED) };
  const name = text(answer.nom_complet) || identifiant;
  const firstAccess = answer.premier_acces === true;
  return {
    ok: true,
    facts: { identifiant, name, salt, hasPassword: answer.a_mot_de_passe !== false, firstAccess, code: code.trim() },
    info: firstAccess ? T.INVITED_FIRST(name) : T.INVITED(name),
  };
}

export interface SignInInput {
  identifiant: string;
  password: string;
  pin: string;
  newPassword: string;
  newPasswordConfirm: string;
  newPin: string;
  newPinConfirm: string;
}

export interface SignInDeps {
  api: TeamApi;
  hash(secret: string, saltHex: string): Promise<string>;
  randomHex(bytes: number): string;
  deviceLabel: string;
}

export type SignInOutcome =
  | { ok: false; message: string; facts: AccountFacts }
  | { ok: true; token: string; account: Account; structure: unknown };

function first_access_error(input: SignInInput, facts: AccountFacts): string | null {
  if (input.newPassword.length < NEW_PASSWORD_MIN) return T.NEW_PASSWORD_SHORT;
  if (input.newPasswordConfirm !== input.newPassword) return T.NEW_PASSWORD_MISMATCH;
  if (facts.hasPassword && input.newPassword === input.password) return T.NEW_PASSWORD_SAME;
  if (!is_six_digits(input.newPin)) return T.NEW_PIN_BAD;
  if (input.newPinConfirm !== input.newPin) return T.NEW_PIN_MISMATCH;
  if (input.newPin === input.pin) return T.NEW_PIN_SAME;
  return null;
}

export async function sign_in(input: SignInInput, known: AccountFacts, deps: SignInDeps): Promise<SignInOutcome> {
  let facts = known;
  const fail = (message: string): SignInOutcome => ({ ok: false, message, facts });
  const identifiant = input.identifiant.trim().toLowerCase();
  if (identifiant === '') return fail(T.NEED_ID);
  if (!is_six_digits(input.pin)) return fail(T.NEED_PIN);

  if (facts.salt === null) {
    const answer = await deps.api.salt(identifiant);
    if (answer === null) return fail(T.SIGN_IN_UNREACHABLE);
    const salt = text(answer.sel_hex);
    if (answer.ok !== true || salt === '') return fail(said(answer, T.ACCOUNT_UNKNOWN));
    facts = { ...facts, salt, hasPassword: answer.a_mot_de_passe !== false, firstAccess: answer.premier_acces === true };
    if (facts.firstAccess && (input.newPassword === '' || input.newPin === '')) return fail(T.FIRST_ACCESS_FOUND);
  }
  if (facts.hasPassword && input.password === '') return fail(T.NEED_PASSWORD);
  if (facts.firstAccess) {
    const problem = first_access_error(input, facts);
    if (problem !== null) return fail(problem);
  }

  const salt = facts.salt ?? '';
  const personalise = facts.firstAccess && is_six_digits(input.newPin);
  const newSalt = personalise ? deps.randomHex(16) : '';
  // Independent hashes: started together, so a page that can spread them does.
  const [pinHash, passwordHash, newPinHash, newPasswordHash] = await Promise.all([
    deps.hash(input.pin, salt),
    input.password === '' ? '' : deps.hash(input.password, salt),
    personalise ? deps.hash(input.newPin, newSalt) : '',
    personalise && input.newPassword.length >= NEW_PASSWORD_MIN ? deps.hash(input.newPassword, newSalt) : '',
  ]);
  const answer = await deps.api.login({
    identifiant,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: passwordHash,
    code_invite: facts.code,
    nouveau_sel_hex: newSalt,
    nouveau_pin_hash_hex: newPinHash,
    nouveau_mdp_hash_hex: newPasswordHash,
    device_label: deps.deviceLabel,
  });
  if (answer === null) return fail(T.SIGN_IN_UNREACHABLE);
  const token = text(answer.token);
  const account = account_from_view(answer.compte);
  if (answer.ok !== true || token === '' || account === null) return fail(said(answer, T.SIGN_IN_REFUSED));
  return { ok: true, token, account, structure: answer.structure };
}
