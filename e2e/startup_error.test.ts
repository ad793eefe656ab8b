// A store the application cannot open: the start-up screen says why, in the
// store's own words, and "Réessayer" starts again once the cause is gone.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';

let started: BuiltFrontEnd;

beforeAll(async () => {
  started = await startBuiltFrontEnd();
});
afterAll(() => stopBuiltFrontEnd(started));

describe('start-up error', () => {
  it('names a database from a newer version, and starts once it is gone', async () => {
    const { page, close } = await openWatchedPage(started.browser);
    try {
      // A newer application left its database at version 2 on this device.
      await page.goto(new URL('favicon.svg', started.server.url).href);
      await page.evaluate(
        () =>
          new Promise<void>((done, fail) => {
            const request = indexedDB.open('veldor_com_veldor_solvane', 2);
            request.onsuccess = () => (request.result.close(), done());
            request.onerror = () => fail(request.error);
          }),
      );
      await page.goto(started.server.url);
      const alert = page.getByRole('alert');
      await alert.filter({ hasText: "La base de données locale a été créée par une version plus récente de l'application." }).waitFor();

      await page.evaluate(
        () =>
          new Promise<void>((done, fail) => {
            const request = indexedDB.deleteDatabase('veldor_com_veldor_solvane');
            request.onsuccess = () => done();
            request.onerror = () => fail(request.error);
          }),
      );
      await page.getByRole('button', { name: 'Réessayer' }).click();
      await new SetupPage(page).subtitle().waitFor();
      await expect(alert.count()).resolves.toBe(0);
    } finally {
      await close();
    }
  });
});
