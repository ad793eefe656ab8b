import { describe, expect, it, vi } from 'vitest';
import type { Account } from '../accounts/account_store';
import { CoreError } from '../core';
import { StoreError } from '../store/errors';
import { start_application, type StartDeps } from './startup';

const owner: Account = {
  id: 'u1',
  identifiant: 'Mireille',
  nom_affiche: 'Mireille',
  nom_complet: 'Mireille Loubaki',
  role: 'proprietaire',
  sel_hex: '00',
  pin_hash_hex: 'ff',
  actif: true,
  cree_le: '2026-11-20T08:15:30.000Z',
};

function deps(change: Partial<StartDeps> = {}): StartDeps {
  return {
    loadModules: () => Promise.resolve([]),
    listAccounts: () => Promise.resolve([owner]),
    sessionUid: () => null,
    readStructure: () => Promise.resolve({ nomOrganisme: 'ASQ Moukondo' }),
    deviceLabel: () => Promise.resolve('SLV-0A1B2C3D'),
    counts: () => Promise.resolve({ module1: 3 }),
    ...change,
  };
}

describe('start-up sequence', () => {
  it.each([
    ['an empty store shows the set-up', { listAccounts: () => Promise.resolve([]) }, 'installation'],
    ['no session locks', {}, 'verrouille'],
    ['a session kept across a reload opens', { sessionUid: () => 'u1' }, 'ouvert'],
  ] as const)('%s', async (_, change, etat) => {
    const outcome = await start_application(deps(change));
    expect(outcome.ok && outcome.state.decision.etat).toBe(etat);
  });

  it('reads the stored profile over the defaults', async () => {
    const outcome = await start_application(deps());
    expect(outcome.ok && outcome.state.structure).toMatchObject({
      nomOrganisme: 'ASQ Moukondo',
      villeSignature: 'Brazzaville',
    });
  });

  it('starts without a device label when it cannot be computed', async () => {
    const outcome = await start_application(deps({ deviceLabel: () => Promise.reject(new Error('x')) }));
    expect(outcome.ok && outcome.state.deviceLabel).toBe('');
  });

  it.each([
    ['the core', { loadModules: () => Promise.reject(new CoreError('Impossible de démarrer le moteur de règles.')) }, 'Impossible de démarrer le moteur de règles.'],
    ['the store', { listAccounts: () => Promise.reject(new StoreError('indisponible')) }, "La base de données locale de l'appareil ne peut pas être ouverte."],
    ['anything else', { counts: () => Promise.reject(new TypeError('undefined is not a function')) }, 'Une erreur inattendue a empêché le démarrage.'],
  ])('reports a failure of %s in French', async (_, change, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(start_application(deps(change))).resolves.toEqual({ ok: false, message });
  });
});
