import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams } from '../store/testing';
import { read_parametre } from '../store/parametres';
import { StoreError } from '../store/errors';
import { verify_journal } from '../store/journal';
import { account_view, create_owner, find_account, list_accounts, type Structure } from './account_store';
import { hash_credential } from './credentials';

const PIN = '482913';

function profile(overrides: Partial<Structure> = {}): Structure {
  return {
    nomOrganisme: 'Association Moungali Sud',
    niveaux: [],
    paysCode: 'CG',
    devise: 'FCFA',
    mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: 'Awa Mabiala',
    signataireFonction: 'Le Directeur',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
    ...overrides,
  };
}

beforeEach(() => fresh_store());
afterEach(restore_seams);

describe('create_owner', () => {
  it('writes the account, the profile and the first journal entry; never the PIN', async () => {
    const owner = await create_owner('  Awa ', PIN, profile());
    expect(owner).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      identifiant: 'Awa',
      nom_affiche: 'Awa',
      nom_complet: 'Awa Mabiala',
      role: 'proprietaire',
      sel_hex: expect.stringMatching(/^[0-9a-f]{32}$/),
      pin_hash_hex: expect.stringMatching(/^[0-9a-f]{64}$/),
      actif: true,
      cree_le: '2026-11-20T08:15:30.000Z',
    });
    expect(await hash_credential(PIN, owner.sel_hex)).toBe(owner.pin_hash_hex);
    expect(await list_accounts()).toEqual([owner]);
    expect(await find_account(owner.id)).toEqual(owner);
    expect(await read_parametre<Structure>('structure')).toEqual(profile());
    const [entry] = await journal_rows();
    expect([entry?.utilisateur, entry?.action, entry?.cible, entry?.details]).toEqual([
      'Awa',
      'INITIALISATION',
      'appareil_maitre',
      'Association Moungali Sud',
    ]);
    expect(await verify_journal()).toEqual({ intact: true, total: 1 });
    expect(JSON.stringify(await dump_store())).not.toContain(PIN);
  });

  it('names the owner by the identifiant without a signatory; the same PIN elsewhere hashes differently', async () => {
    const first = await create_owner('proprietaire', PIN, profile({ signataireNom: '' }));
    expect(first.nom_complet).toBe('proprietaire');
    await fresh_store();
    const second = await create_owner('proprietaire', PIN, profile());
    expect(second.sel_hex).not.toBe(first.sel_hex);
    expect(second.pin_hash_hex).not.toBe(first.pin_hash_hex);
  });

  it.each([
    ['an empty identifiant', '   ', PIN, "L'identifiant Propriétaire est obligatoire."],
    ['five digits', 'Awa', '48291', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['letters', 'Awa', '48a913', 'Le code PIN doit comporter exactement 6 chiffres.'],
  ])('refuses %s and writes nothing', async (_, identifiant, pin, message) => {
    const before = await dump_store();
    await expect(create_owner(identifiant, pin, profile())).rejects.toThrow(message);
    expect(await dump_store()).toEqual(before);
  });

  it('refuses a second owner, even from a repeated submit', async () => {
    const results = await Promise.allSettled([
      create_owner('Awa', PIN, profile()),
      create_owner('Awa', PIN, profile()),
    ]);
    expect(results.map((r) => r.status).sort()).toEqual(['fulfilled', 'rejected']);
    const refusal = results.find((r) => r.status === 'rejected')?.reason as unknown;
    expect(refusal).toBeInstanceOf(StoreError);
    expect((refusal as StoreError).message).toBe('Un compte Propriétaire existe déjà sur cet appareil.');
    expect(await list_accounts()).toHaveLength(1);
    expect(await journal_rows()).toHaveLength(1);
  });

  it('leaves nothing behind when a write fails inside the transaction', async () => {
    // A value the store cannot copy fails the second write, after the account was added.
    const broken = { ...profile(), logoDataUrl: (() => 'x') as unknown as string };
    const before = await dump_store();
    await expect(create_owner('Awa', PIN, broken)).rejects.toBeInstanceOf(StoreError);
    expect(await dump_store()).toEqual(before);
  });
});

describe('accounts read back', () => {
  const good = { id: 'c1', identifiant: 'awa', role: 'operateur', sel_hex: 'ab', pin_hash_hex: 'cd', actif: true };

  it.each([
    ['no identifiant', { ...good, identifiant: undefined }],
    ['a number for a salt', { ...good, sel_hex: 12 }],
    ['no active flag', { ...good, actif: 'oui' }],
  ])('a damaged row (%s) is named, not used', async (_why, row) => {
    await (await raw_db()).put('comptes', row);
    await expect(list_accounts()).rejects.toThrow(new StoreError('compte_illisible').message);
    await expect(find_account('c1')).rejects.toBeInstanceOf(StoreError);
  });

  it('a sound row reads back, with its missing names empty; the screens get it without salt or hashes', async () => {
    await (await raw_db()).put('comptes', good);
    const [account] = await list_accounts();
    expect(account).toMatchObject({ ...good, nom_complet: '', nom_affiche: '' });
    expect(account_view(account!)).toMatchObject({ identifiant: 'awa', sel_hex: '', pin_hash_hex: '', mot_de_passe_hash_hex: '' });
  });
});
