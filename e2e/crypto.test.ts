// hash_credential in a real Chromium, through WebCrypto and through the
// JavaScript fallback. The fallback is checked twice: forced on a secure
// page, and on its own where the browser withholds crypto.subtle, a page
// served over plain http from an address that is not the machine itself, as
// a collaborator's phone gets it on the local network.
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openWatchedPage, type WatchedPage } from './support/browser';
import { serveHarness, type HarnessServer } from './support/harness';

const ENTRY = fileURLToPath(new URL('./support/crypto_entry.ts', import.meta.url));
// An address the browser does not count as local, like a principal device's
// on the local network (TEST-NET-1, never routed). Nothing is sent there: the
// test's route answers its requests from the loopback server.
const LAN_ORIGIN = 'http://192.0.2.10:47820';

const hex = (text: string) => Buffer.from(text, 'utf8').toString('hex');

// Published PBKDF2-HMAC-SHA-256 vectors (RFC 7914 §11, first 32 bytes; the
// "password"/"salt" series), then our own at the default 600 000.
const VECTORS: ReadonlyArray<readonly [string, string, number | undefined, string]> = [
  ['passwd', hex('salt'), 1, '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc'],
  ['password', hex('salt'), 1, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
  ['password', hex('salt'), 2, 'ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43'],
  ['password', hex('salt'), 4096, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
  ['123456', '000102030405060708090a0b0c0d0e0f', undefined, '93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c'],
];

interface CryptoApi {
  hash_credential(secret: string, sel: string, iterations?: number): Promise<string>;
  installSubtleForTests(subtle: SubtleCrypto | null | undefined): void;
  random_hex(n?: number): string;
  sha256_hex(text: string): Promise<string>;
  random_uuid(): string;
}

interface Run {
  hashes: string[];
  /** deriveBits calls that reached WebCrypto. */
  webCrypto: number;
  secure: boolean;
  subtle: boolean;
  randomUUID: boolean;
  sha256: string;
  salt: string;
  uuid: string;
}

let server: HarnessServer;
let browser: Browser;

beforeAll(async () => {
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function open(origin: 'loopback' | 'lan'): Promise<WatchedPage> {
  const watched = await openWatchedPage(browser);
  let address = server.page;
  if (origin === 'lan') {
    await watched.page.route(`${LAN_ORIGIN}/**`, async (route) => {
      const path = new URL(route.request().url()).pathname;
      await route.fulfill({ response: await route.fetch({ url: new URL(path, server.url).href }) });
    });
    address = `${LAN_ORIGIN}/index.html`;
  }
  await watched.page.goto(address);
  await watched.page.locator('html[data-pret="oui"]').waitFor({ state: 'attached' });
  return watched;
}

/** Runs every vector in the page; `forceFallback` hides WebCrypto from the code under test. */
function runVectors(page: Page, forceFallback: boolean): Promise<Run> {
  return page.evaluate(
    async ({ vectors, forceFallback }) => {
      const api = (globalThis as unknown as { harness: CryptoApi }).harness;
      let webCrypto = 0;
      const real = globalThis.crypto.subtle as SubtleCrypto | undefined;
      if (forceFallback) {
        api.installSubtleForTests(null);
      } else if (real !== undefined) {
        // Counts the derivations WebCrypto really answered.
        api.installSubtleForTests({
          importKey: real.importKey.bind(real),
          digest: real.digest.bind(real),
          deriveBits: (...args: Parameters<SubtleCrypto['deriveBits']>) => {
            webCrypto++;
            return real.deriveBits(...args);
          },
        } as SubtleCrypto);
      }
      const hashes: string[] = [];
      for (const [secret, sel, iterations] of vectors) {
        hashes.push(await api.hash_credential(secret, sel, iterations));
      }
      return {
        hashes,
        webCrypto,
        secure: globalThis.isSecureContext,
        subtle: real !== undefined,
        randomUUID: typeof globalThis.crypto.randomUUID === 'function',
        sha256: await api.sha256_hex('abc'),
        salt: api.random_hex(),
        uuid: api.random_uuid(),
      };
    },
    { vectors: VECTORS.map(([s, sel, it]) => [s, sel, it] as const), forceFallback },
  );
}

describe('hash_credential in Chromium', () => {
  it.each([
    ['WebCrypto on a secure page', 'loopback', false, { secure: true, subtle: true, viaWebCrypto: true }],
    ['the fallback, forced on a secure page', 'loopback', true, { secure: true, subtle: true, viaWebCrypto: false }],
    ['the fallback where the page has no crypto.subtle', 'lan', false, { secure: false, subtle: false, viaWebCrypto: false }],
  ] as const)('gives the published vectors and ours through %s', async (_, origin, force, expected) => {
    const { page, errors, close } = await open(origin);
    try {
      const run = await runVectors(page, force);
      expect({ secure: run.secure, subtle: run.subtle, viaWebCrypto: run.webCrypto > 0 }).toEqual(expected);
      if (expected.viaWebCrypto) expect(run.webCrypto).toBe(VECTORS.length);
      expect(run.hashes).toEqual(VECTORS.map((v) => v[3]));
      expect(run.sha256).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
      expect(run.salt).toMatch(/^[0-9a-f]{32}$/);
      // Without a secure context there is no crypto.randomUUID; identifiers still come out right.
      expect(run.randomUUID).toBe(expected.secure);
      expect(run.uuid).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  }, 60_000);
});
