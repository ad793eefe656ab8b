// Encrypted backup of a 10 000-record register in Debian's Chromium: export
// (read, PBKDF2 600 000 iterations, AES-256-GCM, the file's content as
// handed to the host), restore (parse, decrypt, one transaction), the file
// size and the page's peak JavaScript heap. The export's anchor is reading
// the same records and encrypting their bare JSON with one derived key; the
// restore's is parsing the same file, deriving one key, decrypting and
// writing the records back in one plain transaction.
//   cd e2e && npx vitest bench --run --root .. bench/backup
// SOLVANE_BENCH_ROWS changes the record count.
import { fileURLToPath } from 'node:url';
import type { Browser, CDPSession, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { fillDues } from '../e2e/support/bulk_records';
import { launchBrowser } from '../e2e/support/browser';
import { serveHarness, type HarnessServer } from '../e2e/support/harness';

const ENTRY = fileURLToPath(new URL('./backup_harness.ts', import.meta.url));
const ROWS = Number(process.env.SOLVANE_BENCH_ROWS ?? 10_000);
const SAMPLE_MS = 25;

type Harness = typeof import('./backup_harness');

let server: HarnessServer;
let browser: Browser;
let page: Page;
let cdp: CDPSession;
const inPage = new Map<string, number[]>();
let fileBytes = 0;
const peaks = new Map<string, number>();

function call<K extends keyof Harness>(name: K): Promise<Awaited<ReturnType<Harness[K]>>> {
  return page.evaluate((n) => {
    const api = (globalThis as unknown as { harness: Record<string, () => unknown> }).harness;
    return api[n]!();
  }, name) as Promise<Awaited<ReturnType<Harness[K]>>>;
}

function note(label: string, ms: number): void {
  inPage.set(label, [...(inPage.get(label) ?? []), ms]);
}

function median(label: string): number {
  const sorted = [...(inPage.get(label) ?? [])].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
}

/** Runs `work` while sampling the page's heap, keeping the highest figure under `label`; what came before is collected first. */
async function sampled<T>(label: string, work: () => Promise<T>): Promise<T> {
  await cdp.send('HeapProfiler.collectGarbage');
  let running = true;
  const sampler = (async () => {
    while (running) {
      const { metrics } = await cdp.send('Performance.getMetrics');
      peaks.set(label, Math.max(peaks.get(label) ?? 0, metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0));
      await new Promise((r) => setTimeout(r, SAMPLE_MS));
    }
  })();
  try {
    return await work();
  } finally {
    running = false;
    await sampler;
  }
}

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
  page = await (await browser.newContext()).newPage();
  cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(server.page);
  await page.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  await call('reset');
  await fillDues(page, ROWS);
}, 300_000);

afterAll(async () => {
  console.table(
    [...inPage.keys()].map((k) => ({ mesure: k, 'médiane (ms)': Number(median(k).toFixed(1)), essais: inPage.get(k)!.length })),
  );
  const ratio = (label: string, anchor: string) => (median(label) / median(anchor)).toFixed(2);
  const mib = (label: string) => `${((peaks.get(label) ?? 0) / 1048576).toFixed(0)} Mio`;
  console.log(
    `Sauvegarde de ${ROWS} fiches : fichier ${(fileBytes / 1048576).toFixed(1)} Mio, ` +
      `tas JS maximal : export ${mib('export')}, restauration ${mib('restore')} (objectif ≤ 150 Mio)`,
  );
  console.log(
    `Export : application ${median('export').toFixed(0)} ms, ancre (lecture + PBKDF2 + AES-GCM du JSON brut) ${median('anchor').toFixed(0)} ms, ` +
      `rapport ${ratio('export', 'anchor')} (objectif ≤ 1,8)`,
  );
  console.log(
    `Restauration : application ${median('restore').toFixed(0)} ms, ancre (JSON.parse du fichier + PBKDF2 + AES-GCM + une transaction) ` +
      `${median('restore anchor').toFixed(0)} ms, rapport ${ratio('restore', 'restore anchor')} (objectif ≤ 2)`,
  );
  await browser?.close();
  await server?.close();
});

describe(`sauvegarde chiffrée de ${ROWS} fiches`, () => {
  // Turn by turn, which goes first alternating, so that a change of load
  // on the machine, or the store's own upkeep after a write, weighs on both alike.
  let exportTurn = 0;
  bench(
    'export : ancre (lecture, une clé, AES-GCM du JSON brut) et application, tour à tour',
    async () => {
      const anchor = async () => note('anchor', await call('anchor_once'));
      const app = async () => {
        const out = await sampled('export', () => call('export_once'));
        fileBytes = out.bytes;
        note('export', out.ms);
      };
      for (const turn of exportTurn++ % 2 === 0 ? [anchor, app] : [app, anchor]) await turn();
    },
    { iterations: 3, time: 0, warmupIterations: 1 },
  );
  let restoreTurn = 0;
  bench(
    'restauration : ancre (lecture du fichier, une clé, une transaction) et application, tour à tour',
    async () => {
      if (restoreTurn === 0) await call('open_last_export');
      const anchor = async () => note('restore anchor', await call('restore_anchor_once'));
      const app = async () => {
        const out = await sampled('restore', () => call('restore_once'));
        if (out.lignes !== ROWS) throw new Error(`restauré ${out.lignes} fiches sur ${ROWS}`);
        note('restore', out.ms);
      };
      for (const turn of restoreTurn++ % 2 === 0 ? [anchor, app] : [app, anchor]) await turn();
    },
    { iterations: 3, time: 0, warmupIterations: 1 },
  );
});
