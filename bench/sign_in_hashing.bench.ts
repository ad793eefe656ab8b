// Sign-in hashing on a collaborator's phone. The phone opens the desktop on
// plain http from a network address, which is not a secure context: there is
// no WebCrypto and the page hashes in the rules core (WebAssembly). The page
// is served on loopback under a made-up host name (Chromium maps it to
// 127.0.0.1), so it is judged as a network address would be. The anchor is
// the same sign-in in a secure context, where WebCrypto does the hashing.
//   cd e2e && npx vitest bench --run --root .. bench/sign_in_hashing
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { serveHarness, type HarnessServer } from '../e2e/support/harness';
import { Figures } from './figures';

const ENTRY = fileURLToPath(new URL('./sign_in_hashing_harness.ts', import.meta.url));
const LAN_HOST = 'bureau-association.test';
const RUNS = { iterations: 5, time: 0, warmupIterations: 1 };

type Harness = typeof import('./sign_in_hashing_harness');

let server: HarnessServer;
let browser: Browser;
let phone: Page;
let secure: Page;
const figures = new Figures();

function call<K extends keyof Harness>(page: Page, name: K): Promise<Awaited<ReturnType<Harness[K]>>> {
  return page.evaluate((n) => {
    const api = (globalThis as unknown as { harness: Record<string, () => unknown> }).harness;
    return api[n]!();
  }, name) as Promise<Awaited<ReturnType<Harness[K]>>>;
}

const note = (label: string, ms: number) => figures.note(label, ms);

async function open(address: string): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await page.goto(address);
  await page.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  await call(page, 'ready');
  return page;
}

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser([`--host-resolver-rules=MAP ${LAN_HOST} 127.0.0.1`]);
  const lan = new URL(server.page);
  lan.hostname = LAN_HOST;
  phone = await open(lan.href);
  secure = await open(server.page);
  if (await call(phone, 'webcrypto')) throw new Error('la page « réseau » dispose de WebCrypto : mesure sans objet');
  if (!(await call(secure, 'webcrypto'))) throw new Error("l'ancre n'a pas WebCrypto");
  console.log(`Téléphone : empreintes dans des Web Workers : ${(await call(phone, 'in_workers')) ? 'oui' : 'non'}`);
  const expected = '93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c';
  for (const page of [phone, secure]) {
    if ((await call(page, 'own_vector')) !== expected) throw new Error('empreinte fausse');
  }
}, 120_000);

afterAll(async () => {
  figures.table();
  console.log(`Connexion (PIN + mot de passe) sans WebCrypto / avec WebCrypto : ${figures.ratio('connexion', 'ancre connexion')}`);
  console.log(`Premier accès (4 empreintes) sans WebCrypto / avec WebCrypto : ${figures.ratio('premier accès', 'ancre premier accès')}`);
  await browser?.close();
  await server?.close();
});

describe('empreintes de connexion sur un téléphone en http', () => {
  bench('ancre : connexion avec WebCrypto', async () => note('ancre connexion', await call(secure, 'sign_in_once')), RUNS);
  bench('connexion sans WebCrypto', async () => note('connexion', await call(phone, 'sign_in_once')), RUNS);
  bench('ancre : premier accès avec WebCrypto', async () => note('ancre premier accès', await call(secure, 'first_access_once')), RUNS);
  bench('premier accès sans WebCrypto', async () => note('premier accès', await call(phone, 'first_access_once')), RUNS);
});
