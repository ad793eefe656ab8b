// In-page side of the sign-in hashing benchmark: the real sign-in of a
// collaborator's device against a desktop that answers at once, so what is
// timed is the credential hashing the page does before it can ask.
import { hash_credential, install_fast_hasher, random_hex } from '../front/src/accounts/credentials';
import { wasm_hasher } from '../front/src/accounts/wasm_hashing';
import { hash_in_worker } from '../front/src/accounts/hash_workers';
import { loadCore } from '../front/src/core';
import { NO_FACTS, sign_in } from '../front/src/team/secondary/join_rules';
import { TeamApi } from '../front/src/team/secondary/team_api';

const SALT = '000102030405060708090a0b0c0d0e0f';
const ACCOUNT = { ok: true, token: 'jeton', compte: { id: 'c1', identifiant: 'awa', role: 'operateur' }, structure: {} };

const api = new TeamApi(async () => new Response(JSON.stringify(ACCOUNT), { headers: { 'Content-Type': 'application/json' } }));

/** Whether this page has WebCrypto (a secure context) or must fall back. */
export function webcrypto(): boolean {
  return globalThis.isSecureContext && globalThis.crypto?.subtle !== undefined;
}

export async function ready(): Promise<void> {
  await loadCore();
  install_fast_hasher(wasm_hasher);
}

/** A known account signing in with its PIN and password: two hashes. */
export async function sign_in_once(): Promise<number> {
  const start = performance.now();
  const out = await sign_in(
    { identifiant: 'awa', password: 'motdepasse', pin: '246810', newPassword: '', newPasswordConfirm: '', newPin: '', newPinConfirm: '' },
    { ...NO_FACTS, identifiant: 'awa', salt: SALT, hasPassword: true },
    { api, hash: hash_credential, randomHex: random_hex, deviceLabel: 'Banc' },
  );
  if (!out.ok) throw new Error(out.message);
  return performance.now() - start;
}

/** A first access: the initial PIN and password, then the new ones with a new salt: four hashes. */
export async function first_access_once(): Promise<number> {
  const start = performance.now();
  const out = await sign_in(
    {
      identifiant: 'awa',
      password: 'motdepasse',
      pin: '246810',
      newPassword: 'nouveaumdp',
      newPasswordConfirm: 'nouveaumdp',
      newPin: '135246',
      newPinConfirm: '135246',
    },
    { ...NO_FACTS, identifiant: 'awa', salt: SALT, hasPassword: true, firstAccess: true, code: '123456' },
    { api, hash: hash_credential, randomHex: random_hex, deviceLabel: 'Banc' },
  );
  if (!out.ok) throw new Error(out.message);
  return performance.now() - start;
}

/** A known vector, so a fast answer is also a right one. */
export function own_vector(): Promise<string> {
  return hash_credential('123456', SALT);
}

/** Whether this page hashes in workers (else on its main thread). */
export async function in_workers(): Promise<boolean> {
  return (await hash_in_worker('123456', SALT, 1)) !== null;
}
