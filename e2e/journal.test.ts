// The journal screen: the newest entries first, the fingerprint copied whole,
// and a tampered entry found at its place in the chain.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(async () => {
  await stopBuiltFrontEnd({ server, browser });
});

describe('audit journal screen', () => {
  it('copies a fingerprint and finds a tampered entry', async () => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: { width: 1280, height: 800 },
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    try {
      const setup = await SetupPage.open(page, server.url);
      await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
      const dashboard = await DashboardPage.waitFor(page);
      await dashboard.examplesButton().click();
      await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();

      const chrome = new AppChrome(page);
      await chrome.sidebar().getByRole('button', { name: 'Audit' }).click();
      const journal = await JournalPage.waitFor(page);
      const copy = journal.fingerprintButtons().last();
      const tip = (await copy.getAttribute('title')) ?? '';
      expect(tip).toMatch(/^Copier l'empreinte intégrale : [0-9a-f]{64}$/);
      await copy.click();
      await copy.getByText('Copié').waitFor();
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      expect(tip.endsWith(copied)).toBe(true);
      expect(copied).toHaveLength(64);

      // Change one character of the first entry, as someone editing the store by hand would.
      await page.evaluate(async () => {
        const db = await new Promise<IDBDatabase>((done, fail) => {
          const open = indexedDB.open('veldor_com_veldor_solvane');
          open.onsuccess = () => done(open.result);
          open.onerror = () => fail(open.error);
        });
        await new Promise<void>((done, fail) => {
          const tx = db.transaction('journal', 'readwrite');
          const store = tx.objectStore('journal');
          const first = store.index('horodatage').openCursor();
          first.onsuccess = () => {
            const cursor = first.result;
            if (cursor) cursor.update({ ...cursor.value, details: 'ASQ Moukondó' });
          };
          tx.oncomplete = () => done();
          tx.onerror = () => fail(tx.error);
        });
        db.close();
      });
      await expect(journal.verify()).resolves.toBe("Anomalie détectée à l'index 0.");

      // The line stays for the rest of the launch.
      await chrome.sidebar().getByRole('button', { name: 'Accueil' }).click();
      await DashboardPage.waitFor(page);
      await chrome.sidebar().getByRole('button', { name: 'Audit' }).click();
      await JournalPage.waitFor(page);
      await expect(page.getByRole('status').filter({ hasText: 'Anomalie' }).textContent()).resolves.toBe(
        "Anomalie détectée à l'index 0.",
      );
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  });
});
