// A collaborator's phone joins the desktop over Wi-Fi, both sides real: the
// desktop window (WebDriver under Xvfb) shares from its team screen, and a
// phone-sized Chromium opens the join link on loopback. The phone joins,
// personalises, saves, works offline, meets a conflict, and is revoked.
// The link's host is a made-up network name that Chromium maps to 127.0.0.1:
// like a real phone on http://<LAN address>, the page is no secure context,
// so its sign-in hashes in WebAssembly workers, without WebCrypto.
import { mkdirSync } from 'node:fs';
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
const SHOTS = `${RESULTS}phone/`;
const LAN_HOST = 'bureau-association.test';

const harness = new NativeHarness();
let session: NativeSession;
let desktop: NativeApp;
let team: NativeTeam;
let browser: Browser;
let watched: WatchedPage;
let phone: PhonePage;
let base = '';
let code = '';

/** The server's address under the made-up name that leads to loopback: tests never leave this machine. */
function loopback(address: string): string {
  const url = new URL(address);
  url.hostname = LAN_HOST;
  return url.toString();
}

async function desktopShows(text: string, ms = 3_000): Promise<void> {
  await session.waitForXPath(`//table//tr[.//*[contains(normalize-space(), ${literal(text)})]]`, ms);
}

async function shots(name: string): Promise<void> {
  await phone.screenshot(`${SHOTS}${name}-clair.png`, 'clair');
  await phone.screenshot(`${SHOTS}${name}-sombre.png`, 'sombre');
  await phone.page.evaluate(() => {
    document.documentElement.dataset.theme = 'clair';
  });
}

async function onFailure(name: string, run: () => Promise<void>): Promise<void> {
  try {
    await run();
  } catch (failure) {
    await phone?.page.screenshot({ path: `${SHOTS}${name}-echec.png` }).catch(() => undefined);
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
  browser = await launchBrowser([`--host-resolver-rules=MAP ${LAN_HOST} 127.0.0.1`]);
  watched = await openWatchedPage(browser, {
    viewport: { width: 390, height: 844 },
    isMobile: true,
    hasTouch: true,
    userAgent: ANDROID,
  });
  phone = new PhonePage(watched.page);
}, 120_000);

afterAll(async () => {
  await watched?.close();
  await browser?.close();
  await session?.close();
  await harness.stop();
});

describe.sequential("a collaborator's phone joined to the desktop", () => {
  it('joins from the invitation link, personalises, and lands on its dashboard', async () => {
    await onFailure('rejoindre', async () => {
      await team.open();
      await team.create('Awa Diallo', 'Awa', '246810', 'motdepasse');
      const created = await team.waitForMessage(/Invitation \d{6} valable 15 minutes prête\.$/);
      code = /\d{6}/.exec(created)?.[0] ?? '';
      await desktop.press('Activer le partage Wi-Fi local');
      const badge = await team.waitForBadge((t) => t.startsWith('Actif · '));
      const link = await team.link();
      expect(link).toBe(`${badge.slice('Actif · '.length)}/rejoindre-equipe?invite=${code}`);
      // The test's own requests go straight to loopback.
      base = `http://127.0.0.1:${new URL(link).port}`;

      await phone.page.goto(loopback(link));
      await expect.poll(() => phone.heading().textContent(), { timeout: 20_000 }).toBe("Rejoindre l'équipe");
      // As on a real phone: no secure context, no WebCrypto.
      await expect(phone.page.evaluate(() => [window.isSecureContext, globalThis.crypto?.subtle === undefined])).resolves.toEqual([false, true]);
      const workers: string[] = [];
      const warnings: string[] = [];
      phone.page.on('worker', (w) => workers.push(w.url()));
      phone.page.on('console', (m) => {
        if (m.type() === 'warning') warnings.push(m.text());
      });
      expect(await phone.field("Code d'invitation à 6 chiffres *").inputValue()).toBe(code);
      await shots('rejoindre');

      await phone.button("Valider le code d'invitation").click();
      await expect
        .poll(() => phone.page.getByRole('status').first().textContent())
        .toBe('Invitation validée pour Awa Diallo. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.');
      await shots('premier-acces');
      // Back to the invitation tab: the same code validates again for the full journey.
      await phone.button("Code d'invitation (15 min)").click();
      await phone.joinFirstTime({ password: 'motdepasse', pin: '246810' }, { password: 'nouveaumdp', pin: '135246' });
      await expect.poll(() => phone.heading().textContent(), { timeout: 30_000 }).toMatch(/^Tableau de bord/);
      await expect.poll(() => phone.banner().textContent()).toBe('Connecté au Wi-Fi équipe · Awa Diallo (Opérateur)SynchroniserDéconnexion');
      await expect.poll(() => phone.page.locator('.figure--device').textContent()).toBe('Mode collaborateurWi-Fi synchronisé');
      // The first access hashed its credentials in workers, none of which failed over to the page.
      expect(workers.length).toBeGreaterThan(0);
      expect(warnings.filter((w) => w.startsWith('Empreintes calculées sur la page'))).toEqual([]);
      // The update reminder belongs to the desktop: a collaborator's device neither computes nor stores it.
      await expect(
        phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('veldor-update-') || k.startsWith('veldor-last-update'))),
      ).resolves.toEqual([]);
      await shots('tableau-de-bord');
    });
  }, 180_000);

  it("saves a dues entry that the desktop's register shows within three seconds, written by the collaborator", async () => {
    await onFailure('creation', async () => {
      await phone.openModule(CAISSE_SHORT);
      await phone.createDues('COT-TEL-001', 'Famille Ngoma', '2000');
      await expect.poll(() => phone.row('COT-TEL-001').count()).toBe(1);

      await desktop.press('Accueil');
      await desktop.openModule(CAISSE);
      await desktopShows('Famille Ngoma');
      await desktop.press('Audit');
      await session.waitForXPath(`//table//tr[td[normalize-space()='awa'] and td[contains(., 'CREATION')]]`, 3_000);
      await shots('module');
    });
  }, 120_000);

  it("shows the desktop's edit after its next cycle, and keeps its session across a reload", async () => {
    await onFailure('edition-bureau', async () => {
      await desktop.press('Accueil');
      await desktop.openModule(CAISSE);
      await desktop.pressOnRow('Famille Ngoma', 'Modifier');
      await desktop.fillField('appelé', '7000');
      await desktop.press('Mettre à jour');
      await desktop.waitForInfo('Modifications enregistrées.');
      await expect.poll(() => phone.row('COT-TEL-001').textContent(), { timeout: 10_000 }).toContain('7 000');

      await phone.page.reload();
      await expect.poll(() => phone.heading().textContent(), { timeout: 20_000 }).toMatch(/^Tableau de bord/);
      await phone.openModule(CAISSE_SHORT);
      await expect.poll(() => phone.row('COT-TEL-001').textContent()).toContain('7 000');
    });
  }, 120_000);

  it('without network keeps the save as a draft, counted in the band, and sends it when the network returns', async () => {
    await onFailure('hors-ligne', async () => {
      await phone.page.context().setOffline(true);
      await phone.createDues('COT-TEL-002', 'Famille Mabiala', '5000');
      await expect.poll(() => phone.row('COT-TEL-002').count()).toBe(1);
      expect(await phone.page.locator('.ws-table tbody tr').first().textContent()).toContain('COT-TEL-002');
      await expect.poll(() => phone.banner().textContent()).toContain('Hors ligne (brouillons locaux actifs)');
      expect(await phone.banner().locator('strong').textContent()).toBe('· 1 opération(s) en attente');
      await shots('hors-ligne');

      await phone.page.context().setOffline(false);
      // What failed while the network was cut (icons not shown before) is no fault of the page.
      watched.errors.length = 0;
      await expect.poll(() => phone.banner().locator('strong').count(), { timeout: 15_000 }).toBe(0);
      await expect.poll(() => phone.banner().textContent()).toContain('Connecté au Wi-Fi équipe');
      await desktopShows('Famille Mabiala', 6_000);
    });
  }, 120_000);

  it('meets a version conflict, keeps its own version, and the desktop ends with it', async () => {
    await onFailure('conflit', async () => {
      await phone.editRow('COT-TEL-002');
      await phone.formField('Ménage').fill('Famille Mabiala (téléphone)');

      await desktop.pressOnRow('Famille Mabiala', 'Modifier');
      await desktop.fillField('Ménage', 'Famille Mabiala (bureau)');
      await desktop.press('Mettre à jour');
      await desktop.waitForInfo('Modifications enregistrées.');
      // The desktop's version has reached the team server before the phone saves.
      const token = await phone.token();
      await expect
        .poll(async () => {
          const answer = await fetch(`${base}/api/wifi/snapshot`, { headers: { Authorization: `Bearer ${token}` } });
          return JSON.stringify(await answer.json()).includes('Famille Mabiala (bureau)');
        }, { timeout: 10_000 })
        .toBe(true);

      await phone.submit().click();
      const window = phone.page.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
      await window.waitFor({ timeout: 10_000 });
      await shots('conflit');
      await window.getByRole('button', { name: 'Garder ma version locale' }).click();
      await window.waitFor({ state: 'hidden' });
      await desktopShows('Famille Mabiala (téléphone)', 6_000);
    });
  }, 120_000);

  it('returns to the join screen with the message when the owner revokes the device', async () => {
    await onFailure('revocation', async () => {
      await team.open();
      await team.waitForDevice('Awa Diallo (awa)');
      await team.revokeDevice('Awa Diallo (awa)');
      await expect.poll(() => phone.heading().textContent(), { timeout: 10_000 }).toBe("Rejoindre l'équipe");
      expect(await phone.alert().textContent()).toBe('Session révoquée par le Propriétaire.');
      expect(await phone.token()).toBeNull();
      expect(watched.errors.filter((e) => !e.includes('/api/wifi/')), watched.errors.join('\n')).toEqual([]);
    });
  }, 60_000);
});
