// Opening a module that holds 5 000 records and one search keystroke over
// them, in Debian's Chromium on the built front end (rebuild front/dist
// first), against the anchor: a plain page with the same records
// (bench/anchors/plain_list.html) that reads them from its own IndexedDB,
// filters them on every field with accent folding, sorts them and draws the
// first rows. Both are timed the same way, from the action to the second
// frame after the list changed.
//   cd e2e && npx vitest bench --run --root .. bench/module_list
// SOLVANE_BENCH_RECORDS changes the record count (10 000, 20 000...).
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { DashboardPage } from '../e2e/pages/dashboard';
import type { WatchedPage } from '../e2e/support/browser';
import { dues, fillDues } from '../e2e/support/bulk_records';
import { ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from '../e2e/support/front_end';
import { serveStatic, type StaticServer } from '../e2e/support/server';
import { Figures } from './figures';

const RECORDS = Number(process.env.SOLVANE_BENCH_RECORDS ?? 5_000);
const RUNS = { iterations: Number(process.env.SOLVANE_BENCH_ITERATIONS ?? 10), time: 0, warmupIterations: 1, warmupTime: 0 };
/** Application over anchor, at 5 000, 10 000 and 20 000 records. */
const GOAL = { ouverture: 1.25, frappe: 1.25 };
const MODULE = 'Cotisations Ménages & Caisse du Quartier';
// Each gives a different count, so the changed count line marks the new list.
const QUERIES = ['bloc 1', 'menage bloc 39', ''];

let started: BuiltFrontEnd;
let anchorServer: StaticServer;
let watched: WatchedPage;
let app: Page;
let anchor: Page;
const figures = new Figures();
const note = (label: string, ms: number) => figures.note(label, ms);

function twoFrames(page: Page): Promise<unknown> {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

/** Types `query` into `box` and waits until the line `count` shows a different text, then two frames. */
async function keystroke(page: Page, box: string, count: string, query: string): Promise<number> {
  const before = await page.locator(count).textContent();
  const start = performance.now();
  await page.locator(box).fill(query);
  await page.waitForFunction(([selector, old]) => document.querySelector(selector!)?.textContent !== old, [count, before]);
  await twoFrames(page);
  return performance.now() - start;
}

// The same sequence of searches on both sides.
const turns = { app: 0, anchor: 0 };
const nextQuery = (side: keyof typeof turns) => QUERIES[turns[side]++ % QUERIES.length]!;

beforeAll(async () => {
  started = await startBuiltFrontEnd();
  watched = await ownerOnDashboard(started);
  app = watched.page;
  await fillDues(app, RECORDS);
  await app.reload();
  await DashboardPage.waitFor(app);

  anchorServer = await serveStatic(fileURLToPath(new URL('./anchors/', import.meta.url)));
  anchor = await (await started.browser.newContext()).newPage();
  await anchor.goto(`${anchorServer.url}plain_list.html`);
  await anchor.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  await anchor.evaluate((rows) => (globalThis as unknown as { ancre: { remplir(r: unknown): Promise<void> } }).ancre.remplir(rows), dues(RECORDS));
}, 300_000);

afterAll(async () => {
  figures.table();
  console.log(`${RECORDS} fiches — ouverture : application / ancre = ${figures.ratio('ouverture', 'ancre : ouverture')} (objectif ≤ ${GOAL.ouverture})`);
  console.log(`${RECORDS} fiches — frappe : application / ancre = ${figures.ratio('frappe', 'ancre : frappe')} (objectif ≤ ${GOAL.frappe})`);
  await watched?.close();
  await anchorServer?.close();
  await stopBuiltFrontEnd(started);
});

describe(`module de ${RECORDS} fiches`, () => {
  bench(
    'ancre : ouverture',
    async () => {
      await anchor.reload();
      await anchor.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
      const start = performance.now();
      await anchor.evaluate(() => (globalThis as unknown as { ancre: { ouvrir(): Promise<void> } }).ancre.ouvrir());
      await twoFrames(anchor);
      note('ancre : ouverture', performance.now() - start);
    },
    RUNS,
  );
  bench(
    'ouverture du module → liste affichée',
    async () => {
      const nav = app.getByRole('navigation', { name: 'Navigation principale' });
      await nav.getByRole('button', { name: 'Accueil' }).click();
      await DashboardPage.waitFor(app);
      // Pressed from inside the page, as the anchor is started: the time is the application's, not the driver's checks.
      const button = await nav.getByRole('button', { name: MODULE }).elementHandle();
      const start = performance.now();
      await button!.evaluate((b: HTMLElement) => b.click());
      await app.locator('.ws-table tbody tr').first().waitFor({ timeout: 60_000 });
      await twoFrames(app);
      note('ouverture', performance.now() - start);
    },
    RUNS,
  );
  bench('ancre : frappe', async () => note('ancre : frappe', await keystroke(anchor, '#recherche', '#compte', nextQuery('anchor'))), RUNS);
  bench(
    'une frappe dans la recherche → liste affichée',
    async () => note('frappe', await keystroke(app, '.ws-search input[type="search"]', '.module-page .page-subtitle', nextQuery('app'))),
    RUNS,
  );
});
