import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore, type Invitation } from '../core';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams, T0, type TestClock } from '../store/testing';
import { create_owner, list_accounts, type Account, type Structure } from './account_store';
import {
  create_collaborator,
  invite_collaborator,
  set_collaborator_active,
  validate_invitation_code,
  type NewCollaborator,
} from './collaborators';
import { hash_credential } from './credentials';
import { INVITATIONS_KEY, read_invitations, replace_invitations } from './invitations';

const BASE = 'http://192.168.1.20:47820/';
const INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";

const form = (change: Partial<NewCollaborator> = {}): NewCollaborator => ({
  nomComplet: ' Awa Diallo ',
  identifiant: ' Awa ',
  pin: '123456',
  motDePasse: 'secret',
  telephone: ' +242 06 123 45 67 ',
  role: 'operateur',
  ...change,
});

let clock: TestClock;
let owner: Account;
beforeAll(() => loadCore());
beforeEach(async () => {
  clock = await fresh_store();
  owner = await create_owner('Président', '999999', { signataireNom: 'Hilaire Mabiala' } as Structure);
});
afterEach(restore_seams);

const actions = async () => (await journal_rows()).slice(1).map((e) => `${e.utilisateur} ${e.action} ${e.cible} ${e.details}`);

describe('creating a collaborator', () => {
  it('stores the account with hashed credentials, its first invitation and the journal entry', async () => {
    const outcome = await create_collaborator(form(), 'Président', BASE);
    if (!outcome.ok) throw new Error(outcome.message);
    const { account, invitation } = outcome.value;
    expect(outcome.message).toBe(
      `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
    );
    expect(account).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      identifiant: 'awa',
      nom_affiche: 'awa',
      nom_complet: 'Awa Diallo',
      role: 'operateur',
      sel_hex: expect.stringMatching(/^[0-9a-f]{32}$/),
      pin_hash_hex: await hash_credential('123456', account.sel_hex),
      mot_de_passe_hash_hex: await hash_credential('secret', account.sel_hex),
      actif: true,
      premier_acces: true,
      telephone_whatsapp: '+242 06 123 45 67',
      cree_le: new Date(T0).toISOString(),
    });
    expect(JSON.stringify(await dump_store())).not.toContain('secret');
    expect(invitation).toMatchObject({
      code: expect.stringMatching(/^[0-9]{6}$/),
      collaborateur_id: account.id,
      identifiant: 'awa',
      nom_complet: 'Awa Diallo',
      telephone_whatsapp: '+242 06 123 45 67',
      lien_local: `http://192.168.1.20:47820/rejoindre-equipe?invite=${invitation.code}`,
      expire_le_ms: T0 + 900_000,
      statut: 'active',
    });
    expect(await read_invitations()).toEqual([invitation]);
    expect(await actions()).toEqual(['Président AJOUT_COLLABORATEUR awa operateur']);
  });

  it.each([
    ['an empty name', { nomComplet: '   ' }],
    ['an empty identifiant', { identifiant: ' ' }],
    ['a password of five characters', { motDePasse: 'abcde' }],
    ['a PIN of five digits', { pin: '12345' }],
    ['a PIN with a letter', { pin: '12345a' }],
    ['a role the form does not offer', { role: 'proprietaire' }],
  ])('refuses %s with the one combined message and creates nothing', async (_, change) => {
    const before = await dump_store();
    expect(await create_collaborator(form(change), 'Président', BASE)).toEqual({ ok: false, message: INCOMPLETE });
    expect(await dump_store()).toEqual(before);
  });

  it('refuses "Awa" when "awa" exists, in any case', async () => {
    await create_collaborator(form({ identifiant: 'awa' }), 'Président', BASE);
    const before = await dump_store();
    for (const identifiant of ['Awa', ' AWA ', 'président']) {
      expect(await create_collaborator(form({ identifiant }), 'Président', BASE)).toEqual({
        ok: false,
        message: 'Cet identifiant existe déjà sur cet appareil.',
      });
    }
    expect(await dump_store()).toEqual(before);
  });
});

describe('invitations of a collaborator', () => {
  it('puts a new invitation in front of the list, without a journal entry', async () => {
    const created = await create_collaborator(form(), 'Président', BASE);
    if (!created.ok) throw new Error(created.message);
    clock.advance(60_000);
    const outcome = await invite_collaborator(created.value.account, 'solvane://app');
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.message).toBe(`Nouvelle invitation 15 minutes générée pour Awa Diallo : code ${outcome.value.code}.`);
    expect(outcome.value.lien_local).toBe(`solvane://app/rejoindre-equipe?invite=${outcome.value.code}`);
    expect((await read_invitations())?.map((i) => i.cree_le)).toEqual([
      new Date(T0 + 60_000).toISOString(),
      new Date(T0).toISOString(),
    ]);
    expect(await actions()).toEqual(['Président AJOUT_COLLABORATEUR awa operateur']);
  });

  it('keeps thirty invitations at most', async () => {
    const created = await create_collaborator(form(), 'Président', BASE);
    if (!created.ok) throw new Error(created.message);
    for (let i = 0; i < 30; i++) await invite_collaborator(created.value.account, BASE);
    const list = (await read_invitations()) ?? [];
    expect(list).toHaveLength(30);
    expect(list).not.toContainEqual(created.value.invitation);
  });
});

describe('revoking and reactivating', () => {
  it('flips a collaborator with its journal entries and never touches the owner', async () => {
    const created = await create_collaborator(form({ role: 'gestionnaire' }), 'Président', BASE);
    if (!created.ok) throw new Error(created.message);
    const id = created.value.account.id;

    const revoked = await set_collaborator_active(id, false, 'Président');
    expect(revoked).toMatchObject({ ok: true, message: 'Accès de awa révoqué immédiatement.', value: { actif: false } });
    expect(await set_collaborator_active(id, true, 'Président')).toMatchObject({ ok: true, message: 'Compte awa réactivé.' });

    const before = await dump_store();
    expect(await set_collaborator_active(owner.id, false, 'Président')).toEqual({ ok: false, message: '' });
    expect(await invite_collaborator(owner, BASE)).toEqual({ ok: false, message: '' });
    expect(await dump_store()).toEqual(before);
    expect((await list_accounts()).map((a) => [a.identifiant, a.actif])).toContainEqual(['Président', true]);
    expect(await actions()).toEqual([
      'Président AJOUT_COLLABORATEUR awa gestionnaire',
      'Président REVOCATION_COLLAB awa gestionnaire',
      'Président REACTIVATION_COLLAB awa gestionnaire',
    ]);
  });
});

describe('checking a code on this device', () => {
  const stored = (change: Partial<Invitation>): Invitation => ({
    code: '000042',
    collaborateur_id: 'c1',
    identifiant: 'awa',
    nom_complet: 'Awa Diallo',
    telephone_whatsapp: '',
    lien_local: 'http://x/rejoindre-equipe?invite=000042',
    cree_le: new Date(T0).toISOString(),
    expire_le: new Date(T0 + 900_000).toISOString(),
    expire_le_ms: T0 + 900_000,
    statut: 'active',
    ...change,
  });

  it.each([
    ['4242', {}, 0, "Saisissez le code d'invitation à 6 chiffres."],
    ['000043', {}, 0, "Aucun code d'invitation correspondant trouvé sur cet appareil maître."],
    ['000042', {}, 901_000, 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.'],
    ['000042', { statut: 'consommee' }, 0, 'Cette invitation a déjà été utilisée.'],
    ['000042', { statut: 'annulee' }, 0, 'Cette invitation a été annulée.'],
  ])('refuses %s (%o, +%i ms) and changes nothing', async (code, change, later, message) => {
    await replace_invitations([stored(change)]);
    clock.advance(later);
    const before = await dump_store();
    expect(await validate_invitation_code(code)).toEqual({ ok: false, message });
    expect(await dump_store()).toEqual(before);
  });

  it('consumes a valid code and journals it for the collaborator', async () => {
    await replace_invitations([stored({ code: '111111' }), stored({})]);
    clock.advance(900_000);
    const outcome = await validate_invitation_code('000042');
    expect(outcome).toMatchObject({
      ok: true,
      message: 'Invitation 000042 vérifiée et validée pour Awa Diallo (awa). Ce collaborateur peut se connecter.',
    });
    expect((await read_invitations())?.map((i) => i.statut)).toEqual(['active', 'consommee']);
    expect(await actions()).toEqual(['awa INVITATION_VALIDEE 000042 15min_ok']);
    expect(await validate_invitation_code('000042')).toEqual({ ok: false, message: 'Cette invitation a déjà été utilisée.' });
  });

  it('reads a damaged list as one without those members', async () => {
    await (await raw_db()).put('meta', { cle: INVITATIONS_KEY, valeur: [null, 'x', stored({})] });
    expect(await validate_invitation_code('000042')).toMatchObject({ ok: true });
  });
});
