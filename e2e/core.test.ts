// The built front end in a real Chromium: the WebAssembly core loads and
// answers inside the browser, and the dashboard shows its figures.
import { existsSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { launchBrowser, openWatchedPage } from './support/browser';
import { serveStatic, type StaticServer } from './support/server';

const DIST = fileURLToPath(new URL('../front/dist/', import.meta.url));
const RESULTS = fileURLToPath(new URL('./results/', import.meta.url));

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
  if (!existsSync(`${DIST}index.html`)) {
    throw new Error(`front/dist introuvable : lancez « npm run build » dans front/ (${DIST})`);
  }
  mkdirSync(RESULTS, { recursive: true });
  server = await serveStatic(DIST);
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('dashboard in Chromium', () => {
  it('shows the five registers with figures computed by the core', async () => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: { width: 1280, height: 800 },
    });
    try {
      const dashboard = await DashboardPage.open(page, server.url);
      await expect(page.title()).resolves.toBe('VELDOR Solvane Pro');
      await expect(dashboard.appName().textContent()).resolves.toBe('VELDOR Solvane Pro');
      expect(await dashboard.moduleNames()).toEqual(MODULE_NAMES);
      expect(await dashboard.figures(MODULE_NAMES[0]!)).toEqual([
        { libelle: 'Total forfait mensuel', valeur: '9 000 FCFA' },
        { libelle: 'Habitants (Adhérent à jour)', valeur: '2' },
        { libelle: 'Total habitants', valeur: '3' },
      ]);
      await page.screenshot({ path: `${RESULTS}dashboard-1280.png`, fullPage: true });
      expect(errors, errors.join("\n")).toEqual([]);
    } finally {
      await close();
    }
  });

  it.each([
    ['light', 'dashboard-390.png'],
    ['dark', 'dashboard-390-sombre.png'],
  ] as const)('fits a 390 px phone screen (%s theme)', async (colorScheme, shot) => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 2,
      isMobile: true,
      hasTouch: true,
      colorScheme,
    });
    try {
      const dashboard = await DashboardPage.open(page, server.url);
      expect(await dashboard.moduleNames()).toHaveLength(5);
      expect(await dashboard.overflowsHorizontally()).toBe(false);
      await page.screenshot({ path: `${RESULTS}${shot}`, fullPage: true });
      expect(errors, errors.join("\n")).toEqual([]);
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
      await page.goto(new URL('index.html', server.url).href);
      const line = page.getByRole(role);
      await line.waitFor();
      expect(await line.textContent()).toBe(text);
      expect(await page.getByRole('heading', { name: 'Tableau de bord' }).count()).toBe(0);
    } finally {
      await close();
    }
  });
});
