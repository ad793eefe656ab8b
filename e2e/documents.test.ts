// Documents saved as real PDF files and read back with poppler, and the A4
// viewer at a desktop and a phone size in both themes.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { SetupPage } from './pages/setup';
import { ViewerPage } from './pages/viewer';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';
import { settled } from './support/settled';

const ORGANISATION = 'ASQ Moukondo';

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

async function startWithExamples(page: Page): Promise<DashboardPage> {
  const setup = await SetupPage.open(page, server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: ORGANISATION });
  const dashboard = await DashboardPage.waitFor(page);
  await dashboard.examplesButton().click();
  await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
  return dashboard;
}

/** Saves through the viewer, keeps the file and its first page as an image; returns its text. */
async function savedPdfText(viewer: ViewerPage, name: string): Promise<{ file: string; text: string }> {
  const download = await viewer.savePdf();
  const file = `${RESULTS}${name}.pdf`;
  await download.saveAs(file);
  await viewer.status().filter({ hasText: /^Fichier « .+\.pdf » téléchargé\.$/ }).waitFor();
  execFileSync('pdftoppm', ['-png', '-r', '60', file, `${RESULTS}${name}`]);
  return { file: download.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', file, '-']).toString() };
}

describe('PDF documents', () => {
  it('saves the synthesis report and the journal document as PDF', async () => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 }, acceptDownloads: true });
    try {
      await startWithExamples(page);
      await page.getByRole('button', { name: 'Rapport PDF / Imprimer la synthèse' }).click();
      const viewer = await ViewerPage.waitFor(page, /Rapport de synthèse — /);
      await expect(viewer.pageLabel().textContent()).resolves.toBe('Page 1 sur 1');

      // The report opens in portrait although lists are remembered in landscape on a fresh device.
      const synthesis = await savedPdfText(viewer, 'synthese-portrait');
      expect(synthesis.file).toBe('Synthese-slv-portrait.pdf');
      expect(synthesis.text).toContain(`RAPPORT DE SYNTHÈSE — ${ORGANISATION.toUpperCase()}`);
      expect(synthesis.text).toContain('Réf. : SYN-SLV');
      expect(synthesis.text).toMatch(/TOTAL GÉNÉRAL\s+15/);
      expect(synthesis.text).toContain('15 dossier(s)');
      expect(synthesis.text).toContain('A4 Portrait · Page 1 sur 1');
      expect(synthesis.text).toContain('Signature et cachet');

      // A choice in the viewer rebuilds it.
      await viewer.orientation('Paysage');
      const wide = await savedPdfText(viewer, 'synthese-paysage');
      expect(wide.file).toBe('Synthese-slv-landscape.pdf');
      expect(wide.text).toContain('A4 Paysage · Page 1 sur 1');
      // Lists are now remembered in portrait.
      await viewer.orientation('Portrait');
      // Back closes the viewer and stays on the dashboard.
      await page.locator('.a4-sheet').first().click();
      await page.goBack();
      await viewer.dialog().waitFor({ state: 'detached' });
      await DashboardPage.waitFor(page);
      // Opened again, it is in portrait again.
      await page.getByRole('button', { name: 'Rapport PDF / Imprimer la synthèse' }).click();
      await ViewerPage.waitFor(page, /Rapport de synthèse — /);
      await expect(viewer.orientationRadio('Portrait').getAttribute('aria-checked')).resolves.toBe('true');
      await viewer.close();

      await new AppChrome(page).sidebar().getByRole('button', { name: 'Audit' }).click();
      await JournalPage.waitFor(page);
      await page.getByRole('button', { name: 'Aperçu & PDF A4' }).click();
      const journalViewer = await ViewerPage.waitFor(page, /.+/);
      // The journal opens in landscape although lists are now remembered in portrait.
      await expect(journalViewer.orientationRadio('Paysage').getAttribute('aria-checked')).resolves.toBe('true');
      const journal = await savedPdfText(journalViewer, 'journal-paysage');
      expect(journal.file).toBe('Journal-Audit-SHA256-slv-landscape.pdf');
      expect(journal.text).toMatch(/JOURNAL/);
      expect(journal.text).toContain('Mireille');
      expect(journal.text).toMatch(/A4 Paysage · Page 1 sur \d+/);
      await journalViewer.close();

      // "Imprimer" prints at once, without the viewer, from an invisible frame.
      await page.getByRole('button', { name: 'Imprimer', exact: true }).click();
      await page.getByRole('status').filter({ hasText: "Aperçu d'impression A4 envoyé vers l'imprimante." }).waitFor();
      const printed = page.frameLocator('iframe[aria-hidden="true"]');
      await expect(printed.locator('footer').textContent()).resolves.toContain('A4 Paysage · Page 1 sur 1');
      await expect(printed.locator('table').textContent()).resolves.toContain('Mireille');
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 60_000);
});

describe('A4 viewer', () => {
  const SIZES = [
    { name: '1280', width: 1280, height: 800 },
    { name: '390', width: 390, height: 844 },
  ];
  it.each(['clair', 'sombre'] as const)('shows the synthesis report in the %s theme', async (theme) => {
    for (const size of SIZES) {
      const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: size.width, height: size.height } });
      try {
        await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
        await startWithExamples(page);
        await page.getByRole('button', { name: 'Rapport PDF / Imprimer la synthèse' }).click();
        const viewer = await ViewerPage.waitFor(page, /Rapport de synthèse — /);
        await settled(page);
        await page.screenshot({ path: `${RESULTS}visualiseur-${size.name}-${theme}.png` });
        const zoom = page.locator('.a4-zoom__value').first();
        const fitted = await zoom.textContent();
        await page.getByRole('button', { name: 'Page', exact: true }).click();
        // On a wide screen the whole page is smaller than the width; on a phone the width already decides.
        if (size.width > size.height) await expect.poll(() => zoom.textContent()).not.toBe(fitted);
        await page.getByRole('button', { name: 'Plein écran' }).click();
        await page.getByRole('button', { name: 'Réduire' }).waitFor();
        await viewer.close();
        expect(errors).toEqual([]);
      } finally {
        await close();
      }
    }
  });
});
