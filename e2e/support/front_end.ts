// The built front end served on loopback and one Chromium, as most suites use them.
import { existsSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, BrowserContextOptions } from 'playwright-core';
import { DashboardPage } from '../pages/dashboard';
import { SetupPage } from '../pages/setup';
import { launchBrowser, openWatchedPage, type WatchedPage } from './browser';
import { serveStatic, type StaticServer } from './server';

export const DIST = fileURLToPath(new URL('../../front/dist/', import.meta.url));
/** Screenshots and PDFs for a person to look at (not kept in git). */
export const RESULTS = fileURLToPath(new URL('../results/', import.meta.url));

export interface BuiltFrontEnd {
  server: StaticServer;
  browser: Browser;
}

export async function startBuiltFrontEnd(): Promise<BuiltFrontEnd> {
  if (!existsSync(`${DIST}index.html`)) {
    throw new Error(`front/dist introuvable : lancez « npm run build » dans front/ (${DIST})`);
  }
  mkdirSync(RESULTS, { recursive: true });
  return { server: await serveStatic(DIST), browser: await launchBrowser() };
}

export async function stopBuiltFrontEnd(started: Partial<BuiltFrontEnd>): Promise<void> {
  await started.browser?.close();
  await started.server?.close();
}

/** A fresh desktop-sized page where the owner "Mireille" has just been created and sees the dashboard. */
export async function ownerOnDashboard(
  started: BuiltFrontEnd,
  organisation?: string,
  options: BrowserContextOptions = {},
): Promise<WatchedPage> {
  const watched = await openWatchedPage(started.browser, { viewport: { width: 1280, height: 800 }, ...options });
  const setup = await SetupPage.open(watched.page, started.server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', ...(organisation === undefined ? {} : { organisation }) });
  await DashboardPage.waitFor(watched.page);
  return watched;
}
