// The built front end in a real Chromium: the WebAssembly core loads and
// answers inside the browser, and the module figures are the core's.
import { mkdirSync } from 'node:fs';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { appUrl } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';

const MODULE_NAMES = [
  'Ménages, Parcelles & Adhérents',
  'Salubrité, Travaux Citoyens & Cadre de Vie',
  'Veille Sécurité, Éclairage & Médiation',
  'Fêtes de Solidarité, Entraide & Matériel',
  'Cotisations Ménages & Caisse du Quartier',
];

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

describe('rules core in Chromium', () => {
  it('computes the figures of the five registers over their examples', async () => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: { width: 1280, height: 800 },
    });
    try {
      const setup = await SetupPage.open(page, server.url);
      await setup.createOwner({ identifiant: 'tresorier', pin: '246810' });
      const dashboard = await DashboardPage.waitFor(page);
      await expect(dashboard.moduleButtons().allTextContents()).resolves.toEqual(
        MODULE_NAMES.map((name) => `${name}0`),
      );
      await dashboard.examplesButton().click();
      await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
      await dashboard.openModule(MODULE_NAMES[0]!);
      const module = await ModulePage.waitFor(page, MODULE_NAMES[0]!);
      await expect(module.countLine()).resolves.toBe('3 éléments (exemples)');
      await expect(module.figures()).resolves.toEqual([
        { libelle: 'Total forfait mensuel', valeur: '9 000 FCFA' },
        { libelle: 'Habitants (Adhérent à jour)', valeur: '2' },
        { libelle: 'Total habitants', valeur: '3' },
      ]);
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  });

  it.each([
    [
      'the loading text while the core starts',
      false,
      'status',
      'Chargement de VELDOR Solvane Pro...',
    ],
    [
      'a French line when the core cannot start',
      true,
      'alert',
      'Impossible de démarrer le moteur de règles.',
    ],
  ] as const)('shows %s', async (_, refuse, role, text) => {
    const { page, close } = await openWatchedPage(browser);
    try {
      // Hold or refuse WebAssembly, as a slow device or a locked-down policy would.
      await page.addInitScript((refused) => {
        Object.defineProperty(WebAssembly, 'instantiate', {
          value: () =>
            refused ? Promise.reject(new Error('WebAssembly refusé')) : new Promise(() => {}),
        });
      }, refuse);
      await page.goto(appUrl(server.url));
      const line = page.getByRole(role);
      await line.waitFor();
      expect(await line.textContent()).toBe(text);
      expect(await page.getByRole('heading', { name: /Tableau de bord/ }).count()).toBe(0);
    } finally {
      await close();
    }
  });
});
