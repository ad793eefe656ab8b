// The desktop program itself: its window, the embedded front end, the host
// commands and the web view's storage across restarts.
import { chmodSync, copyFileSync, mkdtempSync, readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NATIVE_BINARY, NativeHarness, type NativeSession } from './support/native';

const harness = new NativeHarness();
let loopback: Server;
let loopbackPort = 0;
// Another loopback address, which the policy does not name: as an outside host would be.
let outside: Server;
let outsidePort = 0;

async function listen(server: Server, host: string): Promise<number> {
  await new Promise<void>((done) => server.listen(0, host, done));
  const address = server.address();
  return typeof address === 'object' && address ? address.port : 0;
}

beforeAll(async () => {
  await harness.start();
  loopback = createServer((_, res) => res.end('ok'));
  loopbackPort = await listen(loopback, '127.0.0.1');
  outside = createServer((_, res) => res.end('ok'));
  outsidePort = await listen(outside, '127.0.0.2');
});

afterAll(async () => {
  await harness.stop();
  await new Promise((done) => loopback.close(done));
  await new Promise((done) => outside.close(done));
});

// Whether a request from the page is let through by the security policy
// (no-cors: an allowed request resolves opaquely, a blocked one rejects).
async function reaches(session: NativeSession, url: string): Promise<boolean> {
  return session.executeAsync<boolean>(
    `const done = arguments[arguments.length - 1];
     fetch(arguments[0], { mode: 'no-cors' }).then(() => done(true), () => done(false));`,
    url,
  );
}

describe('native window', () => {
  it('opens the embedded start page under its security policy and answers host commands', async () => {
    const session = await harness.launch();
    try {
      expect(harness.windowTitles()).toContain('VELDOR Solvane Pro — Application hors ligne Windows');
      expect(await session.url()).toBe('solvane://app/index.html');

      const headerPolicy = await session.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         fetch('solvane://app/index.html').then((r) => done(r.headers.get('Content-Security-Policy') ?? ''), (e) => done('erreur ' + e));`,
      );
      expect(headerPolicy).toMatch(/^default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; img-src/);
      const metaPolicy = await session.execute<string>(
        `return document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`,
      );
      // The page's own policy is the header's, plus the WebSocket origins.
      expect(metaPolicy).toBe(`${headerPolicy} ws://127.0.0.1:* ws://localhost:*`);

      const source = await session.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         window.webkit.messageHandlers.hote
           .postMessage({ commande: 'lire_source_appareil', arguments: {} })
           .then(done, (e) => done('erreur ' + e));`,
      );
      expect(source).toBe(readFileSync('/etc/machine-id', 'utf8').trim());
      const refusal = await session.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         window.webkit.messageHandlers.hote
           .postMessage({ commande: 'ouvrir_url_externe', arguments: { url: 'https://exemple.org/' } })
           .then(() => done('accepté'), (e) => done(String(e.message ?? e)));`,
      );
      expect(refusal).toContain('WhatsApp');

      expect(await reaches(session, `http://127.0.0.1:${loopbackPort}/`)).toBe(true);
      // The other address answers this test; only the policy can stop the page.
      expect((await fetch(`http://127.0.0.2:${outsidePort}/`)).ok).toBe(true);
      expect(await reaches(session, `http://127.0.0.2:${outsidePort}/`)).toBe(false);
    } finally {
      await session.close();
    }
  });

  it('cannot be made smaller than 360 × 560', async () => {
    const session = await harness.launch();
    try {
      const size = () => session.execute<{ w: number; h: number }>('return { w: window.innerWidth, h: window.innerHeight }');
      // A resize that is allowed takes effect, so the refused one is really refused.
      await session.setWindowSize(700, 650);
      await expect.poll(size).toEqual({ w: 700, h: 650 });
      await session.setWindowSize(200, 200);
      await expect.poll(size).toEqual({ w: 360, h: 560 });
    } finally {
      await session.close();
    }
  });

  it('keeps IndexedDB and localStorage after the program is closed and started again', async () => {
    const first = await harness.launch();
    try {
      await first.executeAsync(
        `const done = arguments[arguments.length - 1];
         localStorage.setItem('essai-natif', 'conservé');
         const open = indexedDB.open('essai-natif', 1);
         open.onupgradeneeded = () => open.result.createObjectStore('t');
         open.onsuccess = () => {
           const tx = open.result.transaction('t', 'readwrite');
           tx.objectStore('t').put('ménage 1', 'cle');
           tx.oncomplete = () => { open.result.close(); done(true); };
         };`,
      );
    } finally {
      await first.close();
    }
    // A copy of the program elsewhere: every file it serves is inside it.
    const alone = join(mkdtempSync(join(tmpdir(), 'solvane-copie-')), 'solvane');
    copyFileSync(NATIVE_BINARY, alone);
    chmodSync(alone, 0o755);
    const second = await harness.launch(resolve(alone));
    try {
      expect(await second.execute<string>(`return localStorage.getItem('essai-natif')`)).toBe('conservé');
      const stored = await second.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         const open = indexedDB.open('essai-natif', 1);
         open.onsuccess = () => {
           const get = open.result.transaction('t').objectStore('t').get('cle');
           get.onsuccess = () => done(get.result);
         };`,
      );
      expect(stored).toBe('ménage 1');
    } finally {
      await second.close();
    }
  });
});
