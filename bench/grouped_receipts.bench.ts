// Time to turn 200 selected dues into one receipts PDF (a card a page) through
// the application's path (cards built by the core in slices, PDF written in a
// worker), and the page's peak JavaScript heap, in Debian's Chromium, against
// the anchor: the same 200 single cards rendered one by one by the single
// card's PDF path, in the same run, turn by turn:
//   cd e2e && npx vitest bench --run --root .. bench/grouped_receipts
// SOLVANE_BENCH_RECEIPTS changes the count.
import { fileURLToPath } from 'node:url';
import type { Browser, CDPSession, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { serveHarness, type HarnessServer } from '../e2e/support/harness';
import { Figures } from './figures';

const ENTRY = fileURLToPath(new URL('../e2e/support/receipts_entry.ts', import.meta.url));
const COUNT = Number(process.env.SOLVANE_BENCH_RECEIPTS ?? 200);
const SAMPLE_MS = 25;

type Harness = { [name in 'grouped_pdf' | 'grouped_pdf_on_page' | 'single_pdfs']: (count: number) => Promise<number> };

let server: HarnessServer;
let browser: Browser;
let page: Page;
let cdp: CDPSession;
const peaks = new Map<string, number>();
const sizes = new Map<string, number>();
const figures = new Figures();

async function heap(): Promise<number> {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0;
}

async function run(name: keyof Harness): Promise<void> {
  const length = await page.evaluate(
    async ({ fn, count }) => (globalThis as unknown as { harness: Harness }).harness[fn](count),
    { fn: name, count: COUNT },
  );
  sizes.set(name, Math.round((length * 3) / 4));
}

/** One run with the page's heap sampled, kept out of the timed runs, which the sampling would slow. */
async function sampled(name: keyof Harness): Promise<void> {
  await cdp.send('HeapProfiler.collectGarbage');
  let running = true;
  let peak = 0;
  const sampler = (async () => {
    while (running) {
      peak = Math.max(peak, await heap());
      await new Promise((r) => setTimeout(r, SAMPLE_MS));
    }
  })();
  await run(name);
  running = false;
  await sampler;
  peaks.set(name, peak);
}

const mib = (bytes: number | undefined) => ((bytes ?? 0) / 1048576).toFixed(1);

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
  page = await browser.newPage();
  cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await cdp.send('HeapProfiler.enable');
  await page.goto(server.page);
  await page.waitForSelector('html[data-pret="oui"]');
  // The writer and its fonts load on the first PDF; the measure is of the runs after it.
  await run('single_pdfs');
  await run('grouped_pdf');
  await sampled('single_pdfs');
  await sampled('grouped_pdf_on_page');
  await sampled('grouped_pdf');
}, 600_000);

afterAll(async () => {
  console.log(`${COUNT} reçus en un PDF : ${(sizes.get('grouped_pdf')! / 1024).toFixed(0)} Kio ; ancre, ${COUNT} PDF d'une fiche : ${(sizes.get('single_pdfs')! / 1024).toFixed(0)} Kio en tout`);
  console.log(
    `Durée : reçus groupés ${figures.median('groupe').toFixed(0)} ms, ancre (fiches une à une) ${figures.median('ancre').toFixed(0)} ms, rapport ${figures.ratio('groupe', 'ancre')}`,
  );
  console.log(
    `Tas JS maximal de la page : reçus groupés (PDF dans le worker) ${mib(peaks.get('grouped_pdf'))} Mio, ` +
      `le même PDF écrit dans la page ${mib(peaks.get('grouped_pdf_on_page'))} Mio, ancre ${mib(peaks.get('single_pdfs'))} Mio, ` +
      `rapport (dans la page / ancre) ${((peaks.get('grouped_pdf_on_page') ?? 0) / (peaks.get('single_pdfs') ?? 1)).toFixed(2)}`,
  );
  await browser?.close();
  await server?.close();
});

describe(`${COUNT} reçus en un PDF`, () => {
  // Turn by turn, so that a change of load on the machine weighs on both alike.
  bench(
    'ancre : fiches une à une, puis reçus groupés',
    async () => {
      await figures.timed('ancre', () => run('single_pdfs'));
      await figures.timed('groupe', () => run('grouped_pdf'));
    },
    { iterations: 3, warmupIterations: 0, time: 0 },
  );
});
