// What the desktop and a phone were told is done stays done where they meet,
// both sides real: the desktop window (WebDriver under Xvfb) shares, and a
// phone-sized Chromium works on loopback. A change saved on the phone just
// before sharing stops is in the register after the stop; a revocation and a
// new invitation made just after a first access hold after the next pulls.
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { literal, NativeApp } from './pages/native_app';
import { NativeTeam } from './pages/native_team';
import { PhonePage } from './pages/phone';
import { launchBrowser, openWatchedPage, type WatchedPage } from './support/browser';
import { RESULTS } from './support/front_end';
import { NativeHarness, type NativeSession } from './support/native';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const CAISSE_SHORT = 'Caisse Quartier';
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Mobile Safari/537.36';
const SHOTS = `${RESULTS}handover/`;

const harness = new NativeHarness();
let session: NativeSession;
let desktop: NativeApp;
let team: NativeTeam;
let browser: Browser;
let watched: WatchedPage;
let phone: PhonePage;
let base = '';

/** The server's address with its host replaced by loopback: tests never leave this machine. */
function loopback(address: string): string {
  const url = new URL(address);
  url.hostname = '127.0.0.1';
  return url.toString();
}

function hash(secret: string, saltHex: string): string {
  return pbkdf2Sync(secret, Buffer.from(saltHex, 'hex'), 600_000, 32, 'sha256').toString('hex');
}

async function api(path: string, body?: unknown, token?: string): Promise<{ status: number; json: Record<string, unknown> }> {
  const response = await fetch(`${base}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, json: (await response.json()) as Record<string, unknown> };
}

/** The text of the collaborator table's cell `column` (1-based) on `identifiant`'s row. */
function accountCell(identifiant: string, column: number): Promise<string> {
  return desktop.textOf(
    `//section[@aria-labelledby='team-table-title']//tbody/tr[td[1][normalize-space()=${literal(identifiant)}]]/td[${column}]`,
  );
}

async function revision(): Promise<number> {
  return Number((await api('/api/wifi/info')).json.revision);
}

async function startSharing(): Promise<void> {
  await desktop.press('Activer le partage Wi-Fi local');
  const badge = await team.waitForBadge((t) => t.startsWith('Actif · '));
  base = new URL(loopback(badge.slice('Actif · '.length))).origin;
}

async function onFailure(name: string, run: () => Promise<void>): Promise<void> {
  try {
    await run();
  } catch (failure) {
    await phone?.page.screenshot({ path: `${SHOTS}${name}-telephone-echec.png` }).catch(() => undefined);
    await session?.screenshot().then(
      (png) => writeFileSync(`${SHOTS}${name}-bureau-echec.png`, png),
      () => undefined,
    );
    throw failure;
  }
}

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  await harness.start();
  session = await harness.launch();
  desktop = new NativeApp(session);
  team = new NativeTeam(desktop);
  await desktop.createOwner('Président', '135790', 'Association Bloc B');
  await desktop.waitForHeading('Tableau de bord');
  browser = await launchBrowser();
  watched = await openWatchedPage(browser, { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, userAgent: ANDROID });
  phone = new PhonePage(watched.page);

}, 120_000);

afterAll(async () => {
  await watched?.close();
  await browser?.close();
  await session?.close();
  await harness.stop();
});

describe.sequential('the hand-over between the desktop and a phone', () => {
  it('has a phone joined to the sharing desktop', async () => {
    await onFailure('rejoindre', async () => {
      await team.open();
      await team.create('Awa Diallo', 'Awa', '246810', 'motdepasse');
      const created = await team.waitForMessage(/Invitation \d{6} valable 15 minutes prête\.$/);
      await startSharing();
      const link = await team.link();
      expect(link).toContain(/\d{6}/.exec(created)?.[0] ?? 'code');
      await phone.page.goto(loopback(link));
      await expect.poll(() => phone.heading().textContent(), { timeout: 20_000 }).toBe("Rejoindre l'équipe");
      await phone.joinFirstTime({ password: 'motdepasse', pin: '246810' }, { password: 'nouveaumdp', pin: '135246' });
      await expect.poll(() => phone.heading().textContent(), { timeout: 30_000 }).toMatch(/^Tableau de bord/);
    });
  }, 180_000);

  it('stores a change saved on the phone just before sharing stops', async () => {
    await onFailure('arret', async () => {
      await phone.openModule(CAISSE_SHORT);
      await phone.createDues('COT-FIN-001', 'Famille Loemba', '3000');
      await expect.poll(() => phone.row('COT-FIN-001').count()).toBe(1);
      // Answered by the desktop, not kept as a draft.
      expect(await phone.banner().textContent()).toContain('Connecté au Wi-Fi équipe');

      // At once: the desktop's two-second pull has had no time to take it.
      await desktop.press('Arrêter le partage Wi-Fi');
      await team.waitForBadge((t) => t === 'Serveur Wi-Fi arrêté');
      await team.waitForMessage('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
      await desktop.press('Accueil');
      await desktop.openModule(CAISSE);
      await session.waitForXPath(`//table//tr[.//*[contains(normalize-space(), 'Famille Loemba')]]`, 3_000);
    });
  }, 120_000);

  it('keeps a revocation and a new invitation made just after a first access, and the revoked phone is refused', async () => {
    await onFailure('revocation', async () => {
      await team.open();
      await team.create('Odile Mbemba', 'Odile', '112233', 'motdepasse');
      const created = await team.waitForMessage(/Invitation \d{6} valable 15 minutes prête\.$/);
      const odileCode = /\d{6}/.exec(created)?.[0] ?? '';
      await startSharing();

      // Odile's first access on her phone, then at once the owner revokes Awa and invites Odile again.
      const joined = await api('/api/wifi/rejoindre', { code: odileCode });
      expect(joined.status, JSON.stringify(joined.json)).toBe(200);
      const salt = String(joined.json.sel_hex);
      const fresh = randomBytes(16).toString('hex');
      const pins = { pin: hash('112233', salt), mdp: hash('motdepasse', salt), newPin: hash('445566', fresh), newMdp: hash('nouveaumdp', fresh) };
      const login = await api('/api/wifi/login', {
        identifiant: 'odile',
        pin_hash_hex: pins.pin,
        mot_de_passe_hash_hex: pins.mdp,
        code_invite: odileCode,
        nouveau_sel_hex: fresh,
        nouveau_pin_hash_hex: pins.newPin,
        nouveau_mdp_hash_hex: pins.newMdp,
        device_label: 'Téléphone d’Odile',
      });
      expect(login.status, JSON.stringify(login.json)).toBe(200);
      await team.pressOnAccount('awa', 'Révoquer');
      await team.waitForMessage('Accès de awa révoqué immédiatement.');
      await team.pressOnAccount('odile', 'Inviter (15 min)');
      const invited = await team.waitForMessage(/^Nouvelle invitation 15 minutes générée pour Odile Mbemba : code \d{6}\.$/);
      const newCode = /\d{6}/.exec(invited)?.[0] ?? '';

      // Odile's new credentials have come back to the desktop: pulls have run since.
      await session.waitForXPath(
        `//section[@aria-labelledby='team-table-title']//tr[td[1][normalize-space()='odile']]//span[normalize-space()='Personnalisé']`,
        10_000,
      );
      // Two more pull cycles: each one publishes a snapshot, which the server counts.
      const seen = await revision();
      await expect.poll(revision, { timeout: 10_000 }).toBeGreaterThanOrEqual(seen + 2);
      expect(await accountCell('awa', 5)).toBe('Révoqué');
      await expect.poll(() => phone.heading().textContent(), { timeout: 10_000 }).toBe("Rejoindre l'équipe");
      expect(await phone.alert().textContent()).toMatch(/révoquée? par le Propriétaire\.$/);
      const again = await api('/api/wifi/rejoindre', { code: newCode });
      expect(again.status, JSON.stringify(again.json)).toBe(200);
      // Odile signs in with what she chose, not with the initial credentials.
      const relogin = await api('/api/wifi/login', { identifiant: 'odile', pin_hash_hex: pins.newPin, mot_de_passe_hash_hex: pins.newMdp });
      expect(relogin.status, JSON.stringify(relogin.json)).toBe(200);
    });
  }, 120_000);
});
