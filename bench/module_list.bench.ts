// Time from opening a module holding 5 000 records to its painted list, and
// of one search keystroke over them, in Debian's Chromium on the built front
// end (rebuild front/dist first):
//   cd e2e && npx vitest bench --run --root ../bench module_list
import type { Browser, Page } from 'playwright-core';
import { bench, describe } from 'vitest';
import { DashboardPage } from '../e2e/pages/dashboard';
import type { WatchedPage } from '../e2e/support/browser';
import { ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from '../e2e/support/front_end';
import type { StaticServer } from '../e2e/support/server';
import { fillDues } from '../e2e/support/bulk_records';

const RECORDS = Number(process.env.SOLVANE_BENCH_RECORDS ?? 5_000);
const ITERATIONS = Number(process.env.SOLVANE_BENCH_ITERATIONS ?? 10);
const MODULE = 'Cotisations Ménages & Caisse du Quartier';

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;

async function listPainted(target: Page): Promise<void> {
  await target.locator('.ws-table tbody tr').first().waitFor({ timeout: 60_000 });
  await target.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function prepare(): Promise<void> {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser });
  page = watched.page;
  await fillDues(page, RECORDS);
  await page.reload();
  await DashboardPage.waitFor(page);
}

async function finish(): Promise<void> {
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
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
