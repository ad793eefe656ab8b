// The record store and credential hashing in a real Chromium: save_record
// and load_examples throughput, counting and verifying at 10 000 records,
// and one PBKDF2 hash through WebCrypto and through the fallback.
//
//   cd e2e && npx vitest bench --run --root .. bench/front_store
//
// tinybench times each call from Node (one page.evaluate); the table printed
// at the end gives the medians measured inside the page.
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { serveHarness, type HarnessServer } from '../e2e/support/harness';

const ENTRY = fileURLToPath(new URL('./front_store_harness.ts', import.meta.url));
const RECORDS = 10_000;
const SAVE_BATCH = 100;

type Harness = typeof import('./front_store_harness');

let server: HarnessServer;
let browser: Browser;
let page: Page;
const inPage = new Map<string, number[]>();

function call<K extends keyof Harness>(name: K, ...args: Parameters<Harness[K]>): Promise<Awaited<ReturnType<Harness[K]>>> {
  return page.evaluate(
    ({ name, args }) => {
      const api = (globalThis as unknown as { harness: Record<string, (...a: unknown[]) => unknown> }).harness;
      return api[name]!(...args);
    },
    { name, args: args as unknown[] },
  ) as Promise<Awaited<ReturnType<Harness[K]>>>;
}

function note(label: string, ms: number): void {
  inPage.set(label, [...(inPage.get(label) ?? []), ms]);
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
}

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
  page = await (await browser.newContext()).newPage();
  await page.goto(server.page);
  await page.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  await call('reset');
}, 120_000);

afterAll(async () => {
  const rows = [...inPage].map(([label, values]) => ({
    mesure: label,
    'médiane (ms)': Number(median(values).toFixed(2)),
    essais: values.length,
  }));
  console.table(rows);
  const save = median(inPage.get(`save_record ×${SAVE_BATCH}`) ?? []);
  const load = median(inPage.get('load_examples (15)') ?? []);
  console.log(`save_record : ${Math.round((SAVE_BATCH * 1000) / save)} enregistrements/s`);
  console.log(`load_examples : ${Math.round((15 * 1000) / load)} enregistrements/s`);
  await browser?.close();
  await server?.close();
});

describe('store in Chromium', () => {
  bench(
    `save_record ×${SAVE_BATCH}, one after the other`,
    async () => note(`save_record ×${SAVE_BATCH}`, await call('save_records', SAVE_BATCH)),
    { iterations: 10, time: 0, warmupIterations: 1 },
  );

  bench(
    'load_examples, 15 records (clear_examples first, untimed in the page)',
    async () => note('load_examples (15)', await call('load_examples_once')),
    { iterations: 20, time: 0, warmupIterations: 2 },
  );

  bench(
    `count_module_records at ${RECORDS} records`,
    async () => note(`count_module_records (${RECORDS})`, await call('count_records')),
    {
      iterations: 10,
      time: 0,
      warmupIterations: 1,
      setup: async () => {
        const start = Date.now();
        const added = await call('fill_to', RECORDS);
        if (added > 0) console.log(`fill_to: ${added} enregistrements en ${Date.now() - start} ms`);
      },
    },
  );

  bench(
    'verify_journal over every entry written above',
    async () => {
      const { ms, total } = await call('verify');
      note(`verify_journal (${total} entrées)`, ms);
    },
    { iterations: 5, time: 0, warmupIterations: 1 },
  );
});

describe('PBKDF2-HMAC-SHA-256, 600 000 iterations, in Chromium', () => {
  bench('WebCrypto', async () => note('PBKDF2 WebCrypto', await call('pbkdf2', false)), {
    iterations: 5,
    time: 0,
    warmupIterations: 1,
  });

  bench('JavaScript fallback (@noble/hashes)', async () => note('PBKDF2 fallback', await call('pbkdf2', true)), {
    iterations: 3,
    time: 0,
    warmupIterations: 1,
  });
});
