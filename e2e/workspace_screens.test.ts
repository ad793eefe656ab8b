// The workspace's list, detail card and form at a desktop and a phone size, in both themes.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';
import { settled } from './support/settled';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const SIZES = [
  { name: '1280', viewport: { width: 1280, height: 800 }, phone: false },
  { name: '390', viewport: { width: 390, height: 844 }, phone: true },
] as const;

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(async () => {
  await stopBuiltFrontEnd({ server, browser });
});

describe.each(SIZES)('workspace at $name px', (size) => {
  it.each(['clair', 'sombre'] as const)('looks finished in the %s theme', async (theme) => {
    const { page, close } = await openWatchedPage(browser, {
      viewport: size.viewport,
      ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
    });
    const shoot = async (name: string) => {
      await settled(page);
      const overflows = await new AppChrome(page).overflowsHorizontally();
      await page.screenshot({ path: `${RESULTS}workspace-${name}-${size.name}-${theme}.png`, fullPage: true });
      expect(overflows, `${name} déborde`).toBe(false);
    };
    try {
      await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
      const setup = await SetupPage.open(page, server.url);
      await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
      const dashboard = await DashboardPage.waitFor(page);
      await dashboard.examplesButton().click();
      await expect.poll(() => dashboard.figure('Total enregistrements')).toBe('15');
      await dashboard.openModule(size.phone ? 'Caisse Quartier' : CAISSE);
      await ModulePage.waitFor(page, CAISSE);
      await page.locator('.ws-table tbody tr').first().waitFor();
      await shoot('liste');
      if (size.phone) {
        await page.locator('.ws-more button').first().click();
        await page.locator('.ws-sheet').waitFor();
        await shoot('actions');
        await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      } else {
        await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
      }
      await page.locator('.ws-detail').waitFor();
      await shoot('fiche');
      await page.locator('.ws-detail').getByRole('button', { name: 'Modifier' }).click();
      await page.locator('.ws-form').waitFor();
      await shoot('formulaire');
    } finally {
      await close();
    }
  });
});
