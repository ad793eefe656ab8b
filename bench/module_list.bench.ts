// Time from opening a module holding 5 000 records to its painted list, and
// of one search keystroke over them, in Debian's Chromium on the built front
// end (rebuild front/dist first):
//   cd e2e && npx vitest bench --run --root ../bench module_list
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { bench, describe } from 'vitest';
import { DashboardPage } from '../e2e/pages/dashboard';
import { SetupPage } from '../e2e/pages/setup';
import { launchBrowser, openWatchedPage, type WatchedPage } from '../e2e/support/browser';
import { serveStatic, type StaticServer } from '../e2e/support/server';

const DIST = fileURLToPath(new URL('../front/dist/', import.meta.url));
const RECORDS = Number(process.env.SOLVANE_BENCH_RECORDS ?? 5_000);
const ITERATIONS = Number(process.env.SOLVANE_BENCH_ITERATIONS ?? 10);
const TABLE = 'cotisations_caisse_quartier';
const MODULE = 'Cotisations Ménages & Caisse du Quartier';

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;

async function fillStore(target: Page, total: number): Promise<void> {
  await target.evaluate(
    async ({ table, count }) => {
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const open = indexedDB.open('veldor_com_veldor_solvane');
        open.onsuccess = () => done(open.result);
        open.onerror = () => fail(open.error);
      });
      const now = new Date().toISOString();
      await new Promise<void>((done, fail) => {
        const tx = db.transaction(table, 'readwrite');
        const store = tx.objectStore(table);
        for (let i = 0; i < count; i++) {
          const id = `${table}-${i}`;
          store.put({
            id,
            op_uuid: `op-${id}`,
            version_enregistrement: 1,
            cree_le: now,
            modifie_le: now,
            est_exemple: false,
            est_formation: false,
            code_quittance: `COT-2026-${String(i).padStart(5, '0')}`,
            date_versement: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/2026`,
            parcelle_ou_tiers: `Famille Ménage Bloc ${i % 40} parcelle ${i}`,
            rubrique_caisse: 'Cotisation mensuelle propreté/veille',
            mode_collecte: 'Espèces carnet trésorier',
            montant_attendu: 5000,
            montant_verse: 1000 * (i % 6),
            reste_a_payer: Math.max(0, 5000 - 1000 * (i % 6)),
            statut: i % 3 === 0 ? 'Versement partiel' : 'À jour (Quittance émise)',
            observations: 'Décharge contresignée par le Président et le Trésorier.',
          });
        }
        tx.oncomplete = () => done();
        tx.onerror = () => fail(tx.error);
      });
      db.close();
    },
    { table: TABLE, count: total },
  );
}

async function listPainted(target: Page): Promise<void> {
  await target.locator('.ws-table tbody tr').first().waitFor({ timeout: 60_000 });
  await target.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function prepare(): Promise<void> {
  if (!existsSync(`${DIST}index.html`)) throw new Error('front/dist introuvable : npm run build dans front/');
  server = await serveStatic(DIST);
  browser = await launchBrowser();
  watched = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 } });
  page = watched.page;
  const setup = await SetupPage.open(page, server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456' });
  await DashboardPage.waitFor(page);
  await fillStore(page, RECORDS);
  await page.reload();
  await DashboardPage.waitFor(page);
}

async function finish(): Promise<void> {
  await watched?.close();
  await browser?.close();
  await server?.close();
}

const options = (first: boolean, last: boolean) => ({
  iterations: ITERATIONS,
  time: 0,
  warmupIterations: 1,
  warmupTime: 0,
  throws: true,
  setup: async (_task: unknown, mode: string) => {
    if (first && mode === 'warmup') await prepare();
  },
  teardown: async (_task: unknown, mode: string) => {
    if (last && mode === 'run') await finish();
  },
});

let query = '';

describe(`module with ${RECORDS} records`, () => {
  bench(
    'open the module → list painted',
    async () => {
      await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Accueil' }).click();
      await DashboardPage.waitFor(page);
      await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: MODULE }).click();
      await listPainted(page);
    },
    options(true, false),
  );

  bench(
    'one search keystroke → list painted',
    async () => {
      const box = page.locator('.ws-search input[type="search"]');
      const before = await page.locator('.module-page .page-subtitle').textContent();
      query = query === '' ? 'bloc 1' : '';
      await box.fill(query);
      await page.waitForFunction(
        (old) => document.querySelector('.module-page .page-subtitle')?.textContent !== old,
        before,
      );
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    },
    options(false, true),
  );
});
