// Every screen at a desktop size and a phone size, in both themes: nothing
// wider than the window, and a screenshot of each for a person to look at.
import { mkdirSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { LockPage } from './pages/lock';
import { ModulePage } from './pages/module';
import { SettingsPage } from './pages/settings';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';
import { settled } from './support/settled';

const SIZES = [
  { name: '1280', viewport: { width: 1280, height: 800 }, phone: false },
  { name: '800', viewport: { width: 800, height: 1000 }, phone: false },
  { name: '390', viewport: { width: 390, height: 844 }, phone: true },
] as const;
const THEMES = ['clair', 'sombre'] as const;

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

describe.each(SIZES)('screens at $name px', (size) => {
  it.each(THEMES)('look finished in the %s theme', async (theme) => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: size.viewport,
      ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
    });
    const shots: string[] = [];
    const shoot = async (name: string) => {
      await settled(page);
      expect(await new AppChrome(page).overflowsHorizontally(), `${name} déborde`).toBe(false);
      const path = `${RESULTS}${name}-${size.name}-${theme}.png`;
      await page.screenshot({ path, fullPage: true });
      shots.push(path);
    };
    try {
      await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
      const setup = await SetupPage.open(page, server.url);
      await shoot('installation-etape1');
      await setup.next();
      await setup.organisation().fill('Association des Riverains de Moukondo');
      await setup.submit();
      await setup.error().filter({ hasText: /6 chiffres/ }).waitFor();
      await shoot('installation-erreur');
      await setup.next();
      await shoot('installation-etape2');
      await setup.previous();
      await setup.identifiant().fill('Mireille');
      await setup.pin().fill('123456');
      await setup.submit();

      const dashboard = await DashboardPage.waitFor(page);
      await shoot('accueil-vide');
      await dashboard.examplesButton().click();
      await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
      await shoot('accueil');

      await dashboard.openModule(size.phone ? 'Caisse Quartier' : 'Cotisations Ménages & Caisse du Quartier');
      await ModulePage.waitFor(page, 'Cotisations Ménages & Caisse du Quartier');
      await shoot('module');

      const chrome = new AppChrome(page);
      if (size.phone) {
        await chrome.bottomBar().getByRole('button', { name: 'Plus' }).click();
        await chrome.drawer('Menu Plus').waitFor();
        await shoot('menu-plus');
        await chrome.drawer('Menu Plus').getByRole('button', { name: 'Audit SHA-256' }).click();
      } else {
        await chrome.sidebar().getByRole('button', { name: 'Audit' }).click();
      }
      const journal = await JournalPage.waitFor(page);
      await journal.verify();
      await shoot('journal');

      await chrome.headerButton('Menu principal').or(chrome.headerButton('Masquer menu')).click();
      if (size.name !== '1280') {
        await chrome.drawer('Menu principal').waitFor();
        await shoot('menu-principal');
        await chrome.drawer('Menu principal').getByRole('button', { name: 'Paramètres' }).click();
      } else {
        await shoot('menu-masque');
        await chrome.headerButton('Afficher menu').click();
        await chrome.headerButton('Paramètres').click();
      }
      const settings = await SettingsPage.waitFor(page);
      await settings.saveIdentity();
      await settings.message().waitFor();
      await shoot('parametres');

      await chrome.lock();
      const lock = await LockPage.waitFor(page);
      await shoot('verrouillage');
      await lock.typeOnKeypad('999999');
      await lock.key('OK').click();
      await lock.message().filter({ hasText: 'Code PIN incorrect' }).waitFor();
      await shoot('verrouillage-erreur');
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  });
});
