// The updates screen as a person sees it, at a desktop size and a phone
// size, in both themes: the update on offer, the installation under way and
// done, a refusal; the reminder dot in the menus and the settings; the card
// after an upgrade on the dashboard. The desktop host is played by the page
// itself; the manifest is signed with the test build's throwaway key.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';
import { signedManifest } from './support/update_service';
import { settled } from './support/settled';

const SIZES = [
  { name: '1280', viewport: { width: 1280, height: 800 }, phone: false },
  { name: '390', viewport: { width: 390, height: 844 }, phone: true },
] as const;
const THEMES = ['clair', 'sombre'] as const;
const DIGEST = '9f2c41d7a0b3e5c6'.padEnd(64, '4');
const LONG_AGO = String(Date.UTC(2026, 0, 1));

let started: BuiltFrontEnd;
beforeAll(async () => {
  started = await startBuiltFrontEnd();
});
afterAll(() => stopBuiltFrontEnd(started));

interface FakeHost {
  manifest: string;
  theme: string;
  prefs: Record<string, string>;
}

/** A desktop host in the page: it answers the update commands and holds the installation until released. */
async function playHost(page: Page, host: FakeHost): Promise<void> {
  await page.addInitScript((h: FakeHost) => {
    if (!sessionStorage.getItem('hote-pret')) {
      sessionStorage.setItem('hote-pret', '1');
      localStorage.setItem('veldor-theme', h.theme);
      for (const [k, v] of Object.entries(h.prefs)) localStorage.setItem(k, v);
    }
    const w = window as unknown as Record<string, unknown>;
    let release: () => void = () => undefined;
    const gate = new Promise<void>((r) => (release = r));
    w.releaseInstall = () => release();
    w.manifestBody = h.manifest;
    w.webkit = {
      messageHandlers: {
        hote: {
          postMessage: async ({ commande, arguments: args }: { commande: string; arguments: Record<string, string> }) => {
            if (commande === 'lire_source_appareil') return 'POSTE-LOCAL-FALLBACK';
            // The desktop asks its team server's state at start-up: not sharing.
            if (commande === 'etat_serveur_wifi') {
              return JSON.stringify({ actif: false, ip: '127.0.0.1', port: 47820, url_base: '', sessions: [], revision: 0 });
            }
            if (commande === 'verifier_manifeste_maj_http') {
              // The test may hold a check to look at the screen while it runs.
              if (w.holdCheck === true) await new Promise<void>((r) => (w.releaseCheck = r));
              return JSON.stringify({ status: 200, body: w.manifestBody, error: '' });
            }
            if (commande === 'telecharger_et_lancer_maj_exe') {
              await gate;
              return JSON.stringify({
                ok: true,
                path: 'C:\\Users\\Mireille\\AppData\\Local\\VELDOR\\updates\\VELDOR_solvane_v2.2.0.exe',
                sha256: args.sha256Attendu,
                message:
                  'Installeur Windows vérifié (SHA-256 conforme) et lancé. Vos fiches, vos comptes et vos réglages sont conservés intégralement.',
              });
            }
            throw new Error('Commande inconnue de l’application.');
          },
        },
      },
    };
  }, host);
}

describe.each(SIZES)('updates screen at $name px', (size) => {
  it.each(THEMES)('looks finished in the %s theme', async (theme) => {
    const manifest = signedManifest({
      latest_version: '2.2.0',
      version_code: 22,
      sha256_binaire: DIGEST,
      download_url: 'https://localhost:47843/telechargements/VELDOR_solvane_v2.2.0.exe',
      size_bytes: 48_496_640,
    });
    const { page, errors, close } = await openWatchedPage(started.browser, {
      viewport: size.viewport,
      ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
    });
    const chrome = new AppChrome(page);
    // Drawers are drawn over the window, so they are taken as the window shows them.
    const shoot = async (name: string, fullPage = true) => {
      await settled(page);
      expect(await chrome.overflowsHorizontally(), `${name} déborde`).toBe(false);
      await page.screenshot({ path: `${RESULTS}maj-${name}-${size.name}-${theme}.png`, fullPage });
    };
    try {
      await playHost(page, {
        manifest: JSON.stringify(manifest),
        theme,
        // An upgrade from 2.0.4, and no check for months: the card and the dot.
        prefs: { 'veldor-last-seen-app-version': '2.0.4', 'veldor-update-anchor-init-ms': LONG_AGO },
      });
      const setup = await SetupPage.open(page, started.server.url);
      await setup.createOwner({ identifiant: 'Mireille', pin: '123456' });
      await DashboardPage.waitFor(page);

      const card = page.getByRole('region', { name: 'Version 2.1.0 installée' });
      await card.waitFor();
      await expect(card.textContent()).resolves.toContain("L'application fonctionne 100 % hors ligne.");
      await shoot('tableau-de-bord-carte');

      const dot = page.locator('.reminder-dot[title="Pensez à vérifier les mises à jour si vous le souhaitez"]');
      if (size.phone) {
        await chrome.bottomBar().getByRole('button', { name: 'Plus' }).click();
        await chrome.drawer('Menu Plus').getByRole('button', { name: 'Mises à jour & Nouveautés', exact: true }).waitFor();
        expect(await dot.count()).toBe(1);
        await shoot('menu-point', false);
        await chrome.drawer('Menu Plus').getByRole('button', { name: 'Fermer', exact: true }).click();
      } else {
        await chrome.sidebar().getByRole('button', { name: 'Mises à jour', exact: true }).waitFor();
        expect(await dot.count()).toBe(1);
        await chrome.headerButton('Paramètres').click();
        await page.getByRole('button', { name: 'Mises à jour & Nouveautés', exact: true }).waitFor();
        expect(await dot.count()).toBe(2);
        await shoot('parametres-point');
        await chrome.back();
      }

      await card.getByRole('button', { name: 'Lire le journal des mises à jour' }).click();
      await page.getByRole('heading', { name: 'Mises à jour & Nouveautés', level: 1 }).waitFor();
      await page.getByText('Version 2.1.0 — 02/12/2026 (Version actuelle)').waitFor();
      await shoot('ecran');

      await page.getByRole('button', { name: 'Corrections', exact: true }).click();
      await expect(page.locator('.note-count').allTextContents()).resolves.toEqual(['1 point']);
      await page.getByRole('button', { name: 'Tout', exact: true }).click();

      // First the manifest raised after signing: refused, nothing on offer, "Réessayer".
      const check = page.getByRole('button', { name: 'Vérifier les mises à jour', exact: true });
      const setBody = (body: string) =>
        page.evaluate((b) => ((window as unknown as { manifestBody: string }).manifestBody = b), body);
      await setBody(JSON.stringify({ ...manifest, latest_version: '2.3.0' }));
      await check.click();
      const alert = page.getByRole('alert');
      await alert.getByText('Signature numérique Ed25519 refusée par votre application.').waitFor();
      expect(await page.locator('.update-card').count()).toBe(0);
      expect(await dot.count()).toBe(0);
      await shoot('refus');

      await setBody(JSON.stringify(manifest));
      await alert.getByRole('button', { name: 'Réessayer' }).click();
      await page.getByRole('heading', { name: 'Nouvelle version 2.2.0 prête à installer' }).waitFor();
      expect(await alert.count()).toBe(0);
      await expect(page.locator('.update-card__facts').textContent()).resolves.toBe(
        `Empreinte vérifiée : ${DIGEST.slice(0, 16)}… · Taille : 46,3 Mo`,
      );
      await shoot('offerte');

      // While a new check runs, the update on offer cannot be installed.
      const installButton = page.getByRole('button', { name: 'Télécharger et installer v2.2.0' });
      await page.evaluate(() => ((window as unknown as { holdCheck: boolean }).holdCheck = true));
      await check.click();
      await page.getByRole('button', { name: 'Vérification…', exact: true }).waitFor();
      expect(await installButton.isDisabled()).toBe(true);
      await page.evaluate(() => {
        const w = window as unknown as { holdCheck: boolean; releaseCheck(): void };
        w.holdCheck = false;
        w.releaseCheck();
      });
      await check.waitFor();
      expect(await installButton.isEnabled()).toBe(true);

      await page.getByRole('button', { name: 'Télécharger et installer v2.2.0' }).click();
      await page.getByRole('button', { name: 'Téléchargement sécurisé…' }).waitFor();
      const bar = page.getByRole('progressbar', { name: 'Progression de la mise à jour' });
      // The safety copy comes first (2 %), then the download starts (20 %).
      await page.locator('.update-progress__bar[aria-valuenow="20"]').waitFor();
      await expect(page.locator('.update-progress__step').textContent()).resolves.toBe('Téléchargement en cours (20 %)…');
      expect(await check.isDisabled()).toBe(true);
      await shoot('installation');

      await page.evaluate(() => (window as unknown as { releaseInstall(): void }).releaseInstall());
      await page.getByText(/^Installeur Windows vérifié \(SHA-256 conforme\) et lancé\./).waitFor();
      await expect(bar.getAttribute('aria-valuenow')).resolves.toBe('100');
      await shoot('installee');

      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });
});
