// A register used for years: thousands of dues in one module. Only the rows
// near the screen are drawn, yet the page scrolls through all of them, and
// coming back from a record puts the list where it was.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import type { WatchedPage } from './support/browser';
import { fillDues } from './support/bulk_records';
import { RESULTS, ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const RECORDS = 3000;

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser });
  page = watched.page;
  await fillDues(page, RECORDS);
  await page.reload();
  await new DashboardPage(page).openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
});

afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
});

/** The code of the record whose row lies under the point (x, y) of the window. */
function codeAt(y: number): Promise<string | undefined> {
  return page.evaluate((top) => document.elementFromPoint(640, top)?.closest('tr')?.querySelector('td:nth-child(2)')?.textContent ?? undefined, y);
}

describe('a module with thousands of records', () => {
  it('draws a few rows, scrolls through all and keeps its place', async () => {
    await expect(new ModulePage(page).countLine()).resolves.toBe(`${RECORDS} éléments`);
    const drawn = () => page.locator('.ws-table tbody tr:not(.ws-spacer)').count();
    // Enough rows to fill the window, and far fewer than the records.
    const fillsTheWindow = async () => {
      const n = await drawn();
      return n >= 10 && n < 100;
    };
    await expect.poll(fillsTheWindow).toBe(true);

    // The page is as tall as every row: its last record can be reached.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    const last = page.locator('.ws-table tbody tr:not(.ws-spacer)').last();
    await expect.poll(async () => (await last.boundingBox())?.y ?? -1).toBeGreaterThan(0);
    await expect.poll(async () => (await last.boundingBox())?.y ?? 9999).toBeLessThan(800);
    await expect.poll(fillsTheWindow).toBe(true);

    await page.evaluate(() => window.scrollTo(0, 60_000));
    await expect.poll(() => codeAt(400)).toMatch(/^COT-2026-\d{5}$/);
    const code = await codeAt(400);
    const scrolled = await page.evaluate(() => window.scrollY);
    await page.locator('tr', { hasText: code! }).getByRole('button', { name: 'Ouvrir', exact: true }).click();
    await page.getByRole('heading', { name: `Fiche Cotisation ou dépense — ${code}` }).waitFor();
    await page.getByRole('button', { name: 'Retour' }).first().click();
    await ModulePage.waitFor(page, CAISSE);
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(scrolled);
    await expect.poll(() => codeAt(400)).toBe(code);
    // Every row made by now: the count line is still that of every record.
    await expect(new ModulePage(page).countLine()).resolves.toBe(`${RECORDS} éléments`);
    await pictureOf(page, page.locator('.ws-table-wrap'), `${RESULTS}liste-longue-1280.png`);

    // The phone list draws the same way.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.locator('.ws-table--phone').waitFor();
    await page.evaluate(() => window.scrollTo(0, 30_000));
    const phoneRows = () => page.locator('.ws-table--phone tbody tr:not(.ws-spacer)').count();
    await expect.poll(async () => {
      const n = await phoneRows();
      return n >= 5 && n < 100;
    }).toBe(true);
    await pictureOf(page, page.locator('.ws-table--phone'), `${RESULTS}liste-longue-390.png`);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.locator('.ws-table-wrap').waitFor();

    // A search narrows the list and the drawn rows follow it.
    await page.getByLabel(`Rechercher dans ${CAISSE}`).fill('parcelle 2999');
    await expect.poll(() => new ModulePage(page).countLine()).toBe('1 élément');
    await expect(drawn()).resolves.toBe(1);
    expect(watched.errors).toEqual([]);
  });
});
