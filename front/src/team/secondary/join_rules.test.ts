import { describe, expect, it } from 'vitest';
import { device_description } from './device_description';
import { FakeDesktop } from './fake_desktop';
import { NO_FACTS, sign_in, validate_invitation, type AccountFacts, type SignInInput } from './join_rules';
import { TeamApi } from './team_api';
import * as T from './texts';

// Hashes stand in for PBKDF2 here: what matters is which secret meets which salt.
const deps = (desktop: FakeDesktop) => ({
  api: new TeamApi(desktop.fetch),
  hash: async (secret: string, salt: string) => `h(${secret},${salt})`,
  randomHex: () => 'fresh',
  deviceLabel: 'Téléphone / Tablette Android',
});

const FIRST: AccountFacts = { identifiant: 'awa', name: 'Awa Diallo', salt: 'sel', hasPassword: true, firstAccess: true, code: '123456' };
const TYPED: SignInInput = {
  identifiant: 'awa',
  password: 'initial',
  pin: '246810',
  newPassword: 'nouveau1',
  newPasswordConfirm: 'nouveau1',
  newPin: '135246',
  newPinConfirm: '135246',
};
const SIGNED = { ok: true, token: 'jeton', compte: { id: 'c1', identifiant: 'awa', nom_complet: 'Awa Diallo', role: 'operateur', sel_hex: '' }, structure: { nomOrganisme: 'Bloc B' } };

describe('invitation code', () => {
  it.each([
    ['12345', 'pas de requête', null, T.CODE_INVALID],
    ['123456', 'refusé avec son texte', { status: 400, json: { ok: false, erreur: 'Code expiré.' } }, 'Code expiré.'],
    ['123456', 'réponse incomplète', { status: 200, json: { ok: true, identifiant: 'awa' } }, T.CODE_REFUSED],
    ['123456', 'appareil injoignable', 'reseau' as const, T.CODE_UNREACHABLE],
  ])('%s (%s)', async (code, _why, reply, message) => {
    const desktop = new FakeDesktop();
    if (reply !== null) desktop.on('/api/wifi/rejoindre', reply);
    expect(await validate_invitation(code, new TeamApi(desktop.fetch), 'x')).toEqual({ ok: false, message });
    if (reply === null) expect(desktop.sent).toEqual([]);
  });

  it('keeps what the desktop said about the account and opens the sign-in', async () => {
    const desktop = new FakeDesktop().on('/api/wifi/rejoindre', {
      status: 200,
      json: { ok: true, identifiant: 'awa', nom_complet: 'Awa Diallo', sel_hex: 'sel', a_mot_de_passe: true, premier_acces: true },
    });
    const outcome = await validate_invitation('123456', new TeamApi(desktop.fetch), 'iPhone / iPad');
    expect(outcome).toEqual({ ok: true, facts: FIRST, info: T.INVITED_FIRST('Awa Diallo') });
    expect(desktop.sent[0]?.body).toEqual({ code: '123456', device_label: 'iPhone / iPad' });
  });
});

describe('sign-in', () => {
  it.each<[string, Partial<SignInInput>, string]>([
    ['identifiant vide', { identifiant: '  ' }, T.NEED_ID],
    ['PIN incomplet', { pin: '2468' }, T.NEED_PIN],
    ['mot de passe absent', { password: '' }, T.NEED_PASSWORD],
    ['nouveau mot de passe court', { newPassword: 'abc', newPasswordConfirm: 'abc' }, T.NEW_PASSWORD_SHORT],
    ['confirmation du mot de passe', { newPasswordConfirm: 'autre123' }, T.NEW_PASSWORD_MISMATCH],
    ['mot de passe inchangé', { newPassword: 'initial', newPasswordConfirm: 'initial' }, T.NEW_PASSWORD_SAME],
    ['nouveau PIN incomplet', { newPin: '1352', newPinConfirm: '1352' }, T.NEW_PIN_BAD],
    ['confirmation du PIN', { newPinConfirm: '999999' }, T.NEW_PIN_MISMATCH],
    ['PIN inchangé', { newPin: '246810', newPinConfirm: '246810' }, T.NEW_PIN_SAME],
  ])('first access refused before any request: %s', async (_why, change, message) => {
    const desktop = new FakeDesktop();
    const outcome = await sign_in({ ...TYPED, ...change }, FIRST, deps(desktop));
    expect(outcome).toMatchObject({ ok: false, message });
    expect(desktop.sent).toEqual([]);
  });

  it('personalises on a first access: old secrets with the old salt, new ones with a new salt', async () => {
    const desktop = new FakeDesktop().on('/api/wifi/login', { status: 200, json: SIGNED });
    const outcome = await sign_in({ ...TYPED, identifiant: ' AWA ' }, FIRST, deps(desktop));
    expect(outcome).toMatchObject({ ok: true, token: 'jeton', account: { identifiant: 'awa', sel_hex: '' } });
    expect(desktop.sent[0]?.body).toEqual({
      identifiant: 'awa',
      pin_hash_hex: 'h(246810,sel)',
      mot_de_passe_hash_hex: 'h(initial,sel)',
      code_invite: '123456',
      nouveau_sel_hex: 'fresh',
      nouveau_pin_hash_hex: 'h(135246,fresh)',
      nouveau_mdp_hash_hex: 'h(nouveau1,fresh)',
      device_label: 'Téléphone / Tablette Android',
    });
  });

  it('asks the salt first on a direct sign-in, and shows the personalisation block on a first access', async () => {
    const desktop = new FakeDesktop().on('/api/wifi/salt', {
      status: 200,
      json: { ok: true, sel_hex: 'sel', a_mot_de_passe: true, premier_acces: true },
    });
    const outcome = await sign_in({ ...TYPED, identifiant: 'Awa', newPassword: '', newPin: '' }, NO_FACTS, deps(desktop));
    expect(outcome).toEqual({ ok: false, message: T.FIRST_ACCESS_FOUND, facts: { ...NO_FACTS, salt: 'sel', firstAccess: true } });
    expect(desktop.paths()).toEqual(['/api/wifi/salt?identifiant=awa']);
  });

  it('a known account signs in without new secrets; refusals show the desktop text', async () => {
    const known: AccountFacts = { ...NO_FACTS, salt: 'sel', hasPassword: false };
    const desktop = new FakeDesktop().on('/api/wifi/login', { status: 401, json: { ok: false, erreur: 'Code PIN incorrect.' } });
    expect(await sign_in({ ...TYPED, password: '' }, known, deps(desktop))).toMatchObject({ ok: false, message: 'Code PIN incorrect.' });
    expect(desktop.sent[0]?.body).toMatchObject({ mot_de_passe_hash_hex: '', nouveau_sel_hex: '', nouveau_pin_hash_hex: '', nouveau_mdp_hash_hex: '' });
    desktop.on('/api/wifi/login', 'reseau');
    expect(await sign_in(TYPED, known, deps(desktop))).toMatchObject({ ok: false, message: T.SIGN_IN_UNREACHABLE });
  });
});

describe('device description', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/131', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'Navigateur collaborateur'],
  ])('%s', (ua, label) => expect(device_description(ua)).toBe(label));
});
