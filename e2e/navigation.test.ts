// Finding one's way: history and Back, the menus by window width, and the
// screens a role may not open.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { ModulePage } from './pages/module';
import type { WatchedPage } from './support/browser';
import { ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';

const SALUBRITE = 'Salubrité, Travaux Citoyens & Cadre de Vie';
const VEILLE = 'Veille Sécurité, Éclairage & Médiation';

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser }, 'ASQ Moukondo');
  page = watched.page;
});

afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
});

async function headingText(): Promise<string> {
  return (await page.getByRole('heading', { level: 1 }).textContent()) ?? '';
}

describe.sequential('navigation', () => {
  it('goes back through module 3, module 2 and the dashboard', async () => {
    const chrome = new AppChrome(page);
    await new DashboardPage(page).openModule(SALUBRITE);
    await ModulePage.waitFor(page, SALUBRITE);
    await chrome.sidebar().getByRole('button', { name: VEILLE }).click();
    await ModulePage.waitFor(page, VEILLE);
    await chrome.sidebar().getByRole('button', { name: 'Audit' }).click();
    await JournalPage.waitFor(page);

    await chrome.contextBar().getByRole('button', { name: 'Retour' }).click();
    await ModulePage.waitFor(page, VEILLE);
    await page.getByRole('button', { name: 'Retour', exact: true }).click();
    await ModulePage.waitFor(page, SALUBRITE);
    await page.getByRole('button', { name: 'Retour', exact: true }).click();
    await DashboardPage.waitFor(page);
    await expect(headingText()).resolves.toBe('Tableau de bord — ASQ Moukondo');
  });

  it("runs the application's Back on the browser's back, and never leaves", async () => {
    const chrome = new AppChrome(page);
    await chrome.sidebar().getByRole('button', { name: SALUBRITE }).click();
    await ModulePage.waitFor(page, SALUBRITE);
    await page.goBack();
    await DashboardPage.waitFor(page);
    // Chromium skips history steps added without a user gesture since: a person taps in between.
    for (let i = 0; i < 2; i++) {
      await page.getByRole('heading', { level: 1 }).click();
      await page.goBack();
    }
    await expect(headingText()).resolves.toBe('Tableau de bord — ASQ Moukondo');
    expect(page.url()).toMatch(/index\.html$/);
  });

  it('opens the dashboard and clears the history from "Accueil"', async () => {
    const chrome = new AppChrome(page);
    await chrome.sidebar().getByRole('button', { name: SALUBRITE }).click();
    await ModulePage.waitFor(page, SALUBRITE);
    await chrome.headerButton('Paramètres').click();
    await chrome.contextBar().getByRole('button', { name: 'Accueil' }).click();
    await DashboardPage.waitFor(page);
    await page.getByRole('heading', { level: 1 }).click();
    await page.goBack();
    await expect(headingText()).resolves.toBe('Tableau de bord — ASQ Moukondo');
  });

  it('hides and shows the wide sidebar', async () => {
    const chrome = new AppChrome(page);
    await chrome.headerButton('Masquer menu').click();
    await chrome.sidebar().waitFor({ state: 'detached' });
    await chrome.headerButton('Afficher menu').click();
    await expect(chrome.sidebar().count()).resolves.toBe(1);
  });

  it.each([
    [639, { bottomBar: ['Habitants', 'Propreté', 'Sécurité', 'Plus'], sidebar: 0, theme: 0 }],
    [640, { bottomBar: [], sidebar: 1, theme: 1 }],
    [1023, { bottomBar: [], sidebar: 1, theme: 1 }],
  ])('at %i px shows the menus of its width', async (width, expected) => {
    const chrome = new AppChrome(page);
    await page.setViewportSize({ width, height: 800 });
    await page.waitForFunction((w) => window.innerWidth === w, width);
    const bar = chrome.bottomBar();
    const items = (await bar.count()) === 0 ? [] : await bar.getByRole('button').allTextContents();
    expect(items).toEqual(expected.bottomBar);
    await expect(chrome.sidebar().count()).resolves.toBe(expected.sidebar);
    await expect(chrome.headerButton('Changer de thème').count()).resolves.toBe(expected.theme);
    await expect(chrome.headerButton('Menu principal').count()).resolves.toBe(1);
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  it('closes the modules drawer with Escape, and a choice closes it too', async () => {
    const chrome = new AppChrome(page);
    await page.setViewportSize({ width: 800, height: 800 });
    await chrome.headerButton('Menu principal').click();
    await chrome.drawer('Menu principal').waitFor();
    await page.keyboard.press('Escape');
    // The drawer leaves with the next render, not with the key press itself.
    await chrome.drawer('Menu principal').waitFor({ state: 'detached' });
    await chrome.headerButton('Menu principal').click();
    await chrome.drawer('Menu principal').getByRole('button', { name: 'Mode sombre' }).click();
    await chrome.drawer('Menu principal').waitFor({ state: 'detached' });
    await expect(chrome.theme()).resolves.toBe('sombre');
    await page.setViewportSize({ width: 1280, height: 800 });
    expect(watched.errors, watched.errors.join('\n')).toEqual([]);
  });
});
