// Time from a reload to a drawn dashboard with 10 000 records in the store,
// in Debian's Chromium, on the built front end (rebuild front/dist first),
// against the anchor: the plain list page (bench/anchors/plain_list.html)
// reloaded with the same number of records, read and counted at load.
//   cd e2e && npx vitest bench --run --root .. bench/dashboard_start
// SOLVANE_BENCH_RECORDS=0 gives the same measure on an empty store, for comparison.
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, bench, describe } from 'vitest';
import type { WatchedPage } from '../e2e/support/browser';
import { ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from '../e2e/support/front_end';
import { serveStatic, type StaticServer } from '../e2e/support/server';
import { Figures } from './figures';
import { putRecords, stored } from '../e2e/support/bulk_records';


const RECORDS = Number(process.env.SOLVANE_BENCH_RECORDS ?? 10_000);
/** Application over anchor. */
const GOAL = 1.25;
const TABLES = [
  'menages_adherents_quartier',
  'actions_salubrite_quartier',
  'securite_eclairage_mediation_quartier',
  'solidarite_materiel_quartier',
  'cotisations_caisse_quartier',
];

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;
let anchorServer: StaticServer;
let anchor: Page;
const figures = new Figures();

// Rows of a realistic size, written straight into the store in one transaction per table.
async function fillStore(target: Page, total: number): Promise<void> {
  const now = new Date().toISOString();
  for (const table of TABLES) {
    const rows = Array.from({ length: total / TABLES.length }, (_, i) => ({
      ...stored(`${table}-${i}`, now),
      reference: `REF-2026-${String(i).padStart(4, '0')}`,
      date: '28/11/2026',
      intitule: `Collecte groupée Bloc ${i % 12} (parcelles ${i % 30} sur 30)`,
      lieu: `Avenue Principale & Bloc ${String.fromCharCode(65 + (i % 6))}`,
      responsable: 'M. Firmin Okemba (Sécurité)',
      montant: 1000 * (i % 90),
      statut: i % 3 === 0 ? 'Versement partiel' : 'À jour (Quittance émise)',
      observations: 'Décharge contresignée par le Président, le Trésorier et le Commissaire aux comptes.',
    }));
    await putRecords(target, table, rows);
  }
}

async function dashboardShowsTotal(target: Page): Promise<void> {
  await target.waitForFunction(
    (expected) =>
      Array.from(document.querySelectorAll('dl.figures dd')).some(
        (dd) => (dd.textContent ?? '').replace(/\s/g, '') === expected,
      ),
    String(RECORDS),
    { timeout: 60_000 },
  );
}

// Vitest runs no suite hooks in benchmark mode: the store is prepared by the
// task's own setup before the warm-up, and the browser closed after the run.
async function prepare(): Promise<void> {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser });
  page = watched.page;
  await fillStore(page, RECORDS);
  await page.reload();
  await dashboardShowsTotal(page);
  if (watched.errors.length > 0) throw new Error(watched.errors.join('\n'));

  anchorServer = await serveStatic(fileURLToPath(new URL('./anchors/', import.meta.url)));
  anchor = await (await browser.newContext()).newPage();
  await anchor.goto(`${anchorServer.url}plain_list.html`);
  await anchor.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  const rows = Array.from({ length: RECORDS }, (_, i) => ({ ...stored(`r-${i}`), reference: `REF-2026-${i}`, intitule: `Collecte Bloc ${i % 12}` }));
  await anchor.evaluate((all) => (globalThis as unknown as { ancre: { remplir(r: unknown): Promise<void> } }).ancre.remplir(all), rows);
  await anchor.goto(`${anchorServer.url}plain_list.html?ouvrir`);
}

async function anchorShowsTotal(): Promise<void> {
  await anchor.waitForFunction((n) => document.getElementById('compte')?.textContent === `${n} éléments`, RECORDS, { timeout: 60_000 });
}

afterAll(() => {
  console.log(
    `Démarrage avec ${RECORDS} fiches : application ${figures.median('app').toFixed(0)} ms, ancre ${figures.median('ancre').toFixed(0)} ms, rapport ${figures.ratio('app', 'ancre')} (objectif ≤ ${GOAL})`,
  );
});

async function finish(): Promise<void> {
  await anchorServer?.close();
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
}

describe(`dashboard with ${RECORDS} records`, () => {
  bench(
    'reload → dashboard drawn with its counts',
    async () => {
      await figures.timed('app', async () => {
        await page.reload();
        await dashboardShowsTotal(page);
      });
      await figures.timed('ancre', async () => {
        await anchor.reload();
        await anchorShowsTotal();
      });
    },
    {
      iterations: 10,
      time: 0,
      warmupIterations: 1,
      warmupTime: 0,
      throws: true,
      setup: async (_task, mode) => {
        if (mode === 'warmup') await prepare();
      },
      teardown: async (_task, mode) => {
        if (mode === 'run') await finish();
      },
    },
  );
});
