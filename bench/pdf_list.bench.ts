// Time to render a 1 000-row module list as a landscape PDF through the
// application's PDF path, and the page's peak JavaScript heap while doing it,
// in Debian's Chromium, against the anchor: bare pdfmake (same writer, same
// fonts) drawing a plain table of the same header, rows and columns:
//   cd e2e && npx vitest bench --run --root .. bench/pdf_list
// SOLVANE_BENCH_ROWS changes the row count.
import { fileURLToPath } from 'node:url';
import type { Browser, CDPSession, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { serveHarness, type HarnessServer } from '../e2e/support/harness';
import { Figures } from './figures';

const ENTRY = fileURLToPath(new URL('../e2e/support/documents_entry.ts', import.meta.url));
const ROWS = Number(process.env.SOLVANE_BENCH_ROWS ?? 1_000);
const SAMPLE_MS = 25;

let server: HarnessServer;
let browser: Browser;
let page: Page;
let cdp: CDPSession;
let peak = 0;
let size = 0;
let anchorSize = 0;
let columns = 0;
const figures = new Figures();

async function anchorOnce(): Promise<void> {
  const length = await page.evaluate(
    async () => (await (globalThis as unknown as { harness: { bare_table_pdf(): Promise<string> } }).harness.bare_table_pdf()).length,
  );
  anchorSize = Math.round((length * 3) / 4);
}

async function heap(): Promise<number> {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0;
}

async function renderOnce(): Promise<void> {
  const length = await page.evaluate(
    async (rows) =>
      (
        await (globalThis as unknown as { harness: { module_pdf(...a: unknown[]): Promise<string> } }).harness.module_pdf(
          'module2',
          'liste',
          'landscape',
          rows,
        )
      ).length,
    ROWS,
  );
  size = Math.round((length * 3) / 4);
}

/** One render with the heap sampled; kept out of the timed renders, which the sampling would slow. */
async function sampledRender(): Promise<void> {
  let running = true;
  const sampler = (async () => {
    while (running) {
      peak = Math.max(peak, await heap());
      await new Promise((r) => setTimeout(r, SAMPLE_MS));
    }
  })();
  await renderOnce();
  running = false;
  await sampler;
}

/** The page's main thread time, in milliseconds: what the work cost, whatever else loads the machine. */
async function threadMs(): Promise<number> {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return (metrics.find((m) => m.name === 'ThreadTime')?.value ?? 0) * 1000;
}

async function measured(label: string, work: () => Promise<void>): Promise<void> {
  const before = await threadMs();
  await figures.timed(label, work);
  figures.note(`${label} (processeur)`, (await threadMs()) - before);
}

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
  page = await browser.newPage();
  cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(server.page);
  await page.waitForSelector('html[data-pret="oui"]');
  columns = await page.evaluate(
    async (rows) =>
      (globalThis as unknown as { harness: { prepare_bare_table(m: string, n: number): Promise<number> } }).harness.prepare_bare_table(
        'module2',
        rows,
      ),
    ROWS,
  );
  // The writer and its fonts load on the first PDF; the measure is of the renders after it.
  await renderOnce();
  await sampledRender();
}, 120_000);

afterAll(async () => {
  console.log(`PDF de ${ROWS} lignes : ${(size / 1024).toFixed(0)} Kio, tas JS maximal ${(peak / 1048576).toFixed(1)} Mio`);
  console.log(`Ancre (pdfmake seul, même tableau ${ROWS} × ${columns}) : ${(anchorSize / 1024).toFixed(0)} Kio`);
  console.log(
    `Rendu : application ${figures.median('app').toFixed(0)} ms, ancre ${figures.median('ancre').toFixed(0)} ms, rapport ${figures.ratio('app', 'ancre')}`,
  );
  console.log(
    `Temps processeur de la page : application ${figures.median('app (processeur)').toFixed(0)} ms, ` +
      `ancre ${figures.median('ancre (processeur)').toFixed(0)} ms, rapport ${figures.ratio('app (processeur)', 'ancre (processeur)')}`,
  );
  await browser?.close();
  await server?.close();
});

describe(`PDF d'une liste de ${ROWS} lignes (paysage)`, () => {
  // Turn by turn, so that a change of load on the machine weighs on both alike.
  bench(
    'ancre : pdfmake seul, puis rendu',
    async () => {
      await measured('ancre', anchorOnce);
      await measured('app', renderOnce);
    },
    { iterations: 7, warmupIterations: 0, time: 0 },
  );
});
