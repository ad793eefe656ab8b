import { describe, expect, it, vi } from 'vitest';
import type { Account } from './account_store';
import { decide_start, initial_identifiant, offered_accounts, sign_in, type HashFn } from './session';

function account(id: string, identifiant: string, role = 'operateur', actif = true): Account {
  return {
    id,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identifiant,
    role,
    sel_hex: `sel-${id}`,
    pin_hash_hex: `h(123456|sel-${id})`,
    actif,
    cree_le: '2026-11-20T08:15:30.000Z',
  };
}

// Stands for the PBKDF2 hash: deterministic, salt-dependent, and slow to nobody.
const hash: HashFn = (secret, sel) => Promise.resolve(`h(${secret}|${sel})`);

const owner = account('b-owner', 'Mireille', 'proprietaire');
const zoe = account('a-zoe', 'zoé');
const bruno = account('c-bruno', 'Bruno', 'gestionnaire');
const revoked = account('0-revoked', 'ancien', 'lecteur', false);

describe('start-up decision', () => {
  it.each([
    ['no account', [], null, { etat: 'installation' }],
    ['remembered active account', [owner, zoe], 'a-zoe', { etat: 'ouvert', id: 'a-zoe' }],
    ['remembered revoked account', [owner, revoked], '0-revoked', { etat: 'verrouille', id: '0-revoked' }],
    ['unknown session id', [owner, zoe], 'nobody', { etat: 'verrouille', id: 'a-zoe' }],
    ['no session', [owner, bruno], null, { etat: 'verrouille', id: 'b-owner' }],
  ] as const)('%s', (_, accounts, uid, expected) => {
    const decision = decide_start(accounts, uid);
    expect({
      etat: decision.etat,
      ...(decision.etat === 'installation' ? {} : { id: decision.compte.id }),
    }).toEqual(expected);
    if (decision.etat === 'verrouille') {
      expect(decision.raison).toBe(
        'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
      );
    }
  });
});

describe('accounts offered on the lock screen', () => {
  it('lists active accounts, the owner first, then by identifiant', () => {
    const offered = offered_accounts([zoe, revoked, bruno, owner, account('d', 'alice')]);
    expect(offered.map((a) => a.identifiant)).toEqual(['Mireille', 'alice', 'Bruno', 'zoé']);
  });

  it.each([
    ['the first offered account', [zoe, owner], 'Mireille'],
    ['the first of all when none is active', [account('z', 'z', 'lecteur', false), revoked], 'ancien'],
    ['nothing without accounts', [], ''],
  ] as const)('starts the account field with %s', (_, accounts, identifiant) => {
    expect(initial_identifiant(accounts)).toBe(identifiant);
  });
});

describe('sign_in', () => {
  const accounts = [owner, zoe, revoked];

  it.each([
    ['empty identifiant', '   ', '123456', 'Sélectionnez ou saisissez votre identifiant.'],
    ['five digits', 'Mireille', '12345', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['letters in the PIN', 'Mireille', '12345a', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['unknown identifiant', 'Mireile', '123456', 'Identifiant introuvable sur cet appareil.'],
    ['revoked account', 'ANCIEN', '123456', 'Ce compte a été révoqué par le Propriétaire.'],
  ])('refuses %s without the red state and without hashing', async (_, id, pin, message) => {
    const spy = vi.fn(hash);
    await expect(sign_in(id, pin, { accounts, hash: spy })).resolves.toEqual({
      ok: false,
      message,
      pinIncorrect: false,
    });
    expect(spy).not.toHaveBeenCalled();
  });

  it('turns red on a wrong PIN', async () => {
    await expect(sign_in('Mireille', '654321', { accounts, hash })).resolves.toEqual({
      ok: false,
      message: 'Code PIN incorrect. Veuillez réessayer.',
      pinIncorrect: true,
    });
  });

  it.each(['Mireille', '  mireille ', 'MIREILLE'])('finds the owner typed as %j', async (typed) => {
    const outcome = await sign_in(typed, '123456', { accounts, hash });
    expect(outcome.ok && outcome.compte.id).toBe('b-owner');
  });

  it('reports verifying around the hash only', async () => {
    const seen: boolean[] = [];
    await sign_in('zoé', '123456', { accounts, hash, verifying: (on) => seen.push(on) });
    await sign_in('zoé', '1', { accounts, hash, verifying: (on) => seen.push(on) });
    expect(seen).toEqual([true, false]);
  });

  it('answers with a sentence when the hash itself fails', async () => {
    const seen: boolean[] = [];
    const broken: HashFn = () => Promise.reject(new Error('quota'));
    const outcome = await sign_in('zoé', '123456', {
      accounts,
      hash: broken,
      verifying: (on) => seen.push(on),
    });
    expect(outcome).toEqual({
      ok: false,
      message: 'La vérification du code PIN a échoué sur cet appareil. Veuillez réessayer.',
      pinIncorrect: false,
    });
    expect(seen).toEqual([true, false]);
  });
});
