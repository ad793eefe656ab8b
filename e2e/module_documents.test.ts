// The module screen's documents in Chromium: a record card, a list in
// landscape, the blank form and a selection, saved as PDF and read back with
// poppler; the alignment editor; screenshots of the tools in both themes.
import { execFileSync } from 'node:child_process';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { SetupPage } from './pages/setup';
import { ViewerPage } from './pages/viewer';
import { openWatchedPage } from './support/browser';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const TRAVAUX = 'Salubrité, Travaux Citoyens & Cadre de Vie';
const MORE = 'Autres options PDF';

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

async function startInModule(page: Page, module: string): Promise<void> {
  const setup = await SetupPage.open(page, server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
  const dashboard = await DashboardPage.waitFor(page);
  await dashboard.examplesButton().click();
  await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
  await dashboard.openModule(module);
  await ModulePage.waitFor(page, module);
}

async function openModule(page: Page, module: string): Promise<void> {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: module }).click();
  await ModulePage.waitFor(page, module);
}

async function savedPdf(viewer: ViewerPage, name: string): Promise<{ file: string; text: string }> {
  const download = await viewer.savePdf();
  const path = `${RESULTS}${name}.pdf`;
  await download.saveAs(path);
  await viewer.status().filter({ hasText: /téléchargé\. \((Portrait|Paysage) \(A4 (vertical|horizontal)\)\)$/ }).waitFor();
  execFileSync('pdftoppm', ['-png', '-r', '60', path, `${RESULTS}${name}`]);
  return { file: download.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', path, '-']).toString() };
}

describe('module documents', () => {
  it('saves a card, a landscape list, the blank form and a selection as PDF', async () => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 }, acceptDownloads: true });
    try {
      await startInModule(page, CAISSE);
      // A dues card carries the amount in words.
      await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
      await page.getByRole('button', { name: 'Aperçu & PDF A4' }).click();
      let viewer = await ViewerPage.waitFor(page, /.+/);
      const card = await savedPdf(viewer, 'module5-fiche');
      expect(card.file).toMatch(/^module5-portrait-\d+\.pdf$/);
      expect(card.text).toContain('Réf. :');
      expect(card.text).toContain('Arrêté le présent document à la somme de :');
      expect(card.text).toMatch(/\d FCFA/);
      expect(card.text).toContain('A4 Portrait · Page 1 sur 1');
      await viewer.close();

      // The list of works in landscape, chosen in the list tools and remembered.
      await openModule(page, TRAVAUX);
      await page.getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' }).getByRole('radio', { name: 'Paysage' }).click();
      await page.getByRole('button', { name: 'PDF / Imprimer la liste' }).click();
      viewer = await ViewerPage.waitFor(page, /.+/);
      const list = await savedPdf(viewer, 'module2-liste-paysage');
      expect(list.file).toMatch(/^module2-landscape-\d+\.pdf$/);
      expect(list.text).toContain(`ÉTAT — ${TRAVAUX.toUpperCase()}`);
      expect(list.text).toContain('TOTAL (3)');
      expect(list.text).toContain('A4 Paysage · Page 1 sur 1');
      await viewer.close();

      await page.getByRole('button', { name: 'Fiche vierge papier' }).click();
      viewer = await ViewerPage.waitFor(page, /Fiche de saisie vierge — /);
      const blank = await savedPdf(viewer, 'module2-vierge');
      expect(blank.file).toMatch(/^fiche-vierge-module2-landscape-\d+\.pdf$/);
      expect(blank.text).toContain('Repère');
      expect(blank.text).toContain('Réf. app');
      // Back closes the open "⋯" menu alone, then the viewer, and keeps the module's list.
      await page.locator('.a4-sheet').first().click();
      await viewer.dialog().getByRole('button', { name: MORE }).click();
      await viewer.dialog().getByRole('menu').waitFor();
      await page.goBack();
      await viewer.dialog().getByRole('menu').waitFor({ state: 'detached' });
      await expect(viewer.dialog().isVisible()).resolves.toBe(true);
      await page.goBack();
      await viewer.dialog().waitFor({ state: 'detached' });
      await ModulePage.waitFor(page, TRAVAUX);

      await page.getByRole('checkbox', { name: /^Sélectionner / }).nth(0).check();
      await page.getByRole('checkbox', { name: /^Sélectionner / }).nth(1).check();
      await page.getByRole('button', { name: 'PDF / Imprimer la sélection (2)' }).click();
      viewer = await ViewerPage.waitFor(page, `${TRAVAUX} — Sélection (2)`);
      // The two chosen records, and the totals row under them.
      await expect(page.locator('.a4-sheet tbody tr').filter({ hasNotText: /^\s*TOTAL/ }).count()).resolves.toBe(2);
      await viewer.close();
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it('aligns a column from the editor and counts the settings on its button', async () => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 } });
    try {
      await startInModule(page, CAISSE);
      await page.getByRole('button', { name: 'Alignement', exact: true }).click();
      const toolbar = page.getByRole('toolbar', { name: 'Alignement et espacement des cellules du tableau' });
      await expect(toolbar.locator('.ws-align__target').textContent()).resolves.toMatch(/^Ligne 1 · /);
      // A press on a header targets the column; "Droite" then moves every cell without its own setting.
      const header = page.locator('.ws-table thead th').nth(1);
      await header.getByRole('button').click();
      await expect(toolbar.locator('.ws-align__target').textContent()).resolves.toMatch(/^En-tête · /);
      await toolbar.getByRole('button', { name: 'Colonne' }).click();
      await toolbar.getByRole('button', { name: 'Droite' }).click();
      await page.getByRole('button', { name: 'Alignement (1)' }).waitFor();
      const cell = page.locator('.ws-table tbody tr').first().locator('td').nth(1);
      await expect(cell.evaluate((td) => getComputedStyle(td).textAlign)).resolves.toBe('right');
      await pictureOf(page, toolbar, `${RESULTS}module-alignement-1280.png`);
      await toolbar.getByRole('button', { name: 'Réinitialiser' }).click();
      await page.getByRole('button', { name: 'Alignement', exact: true }).waitFor();
      await expect(cell.evaluate((td) => getComputedStyle(td).textAlign)).resolves.not.toBe('right');
      // A cell can be picked from the keyboard too.
      await page.locator('.ws-table tbody tr').nth(1).locator('td').nth(2).focus();
      await page.keyboard.press('Enter');
      await expect(toolbar.locator('.ws-align__target').textContent()).resolves.toMatch(/^Ligne 2 · /);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it.each(['clair', 'sombre'] as const)('shows the list tools at desktop and phone widths in the %s theme', { timeout: 60_000 }, async (theme) => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 } });
    try {
      await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
      await startInModule(page, CAISSE);
      for (const size of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
        await page.setViewportSize(size);
        if (size.width < 640) await page.getByRole('button', { name: 'Outils ▾' }).click();
        await pictureOf(page, page.getByRole('button', { name: 'Fiche vierge papier' }), `${RESULTS}module-outils-${size.width}-${theme}.png`);
      }
      // Alignment mode shows the desktop table, even on a phone.
      await page.getByRole('button', { name: 'Alignement', exact: true }).click();
      await page.getByRole('toolbar', { name: 'Alignement et espacement des cellules du tableau' }).waitFor();
      await expect(page.locator('.ws-table--phone').count()).resolves.toBe(0);
      await pictureOf(page, page.getByRole('toolbar', { name: 'Alignement et espacement des cellules du tableau' }), `${RESULTS}module-alignement-390-${theme}.png`, true);
      await page.getByRole('button', { name: 'Outils ▾' }).click();
      await page.getByRole('button', { name: 'Alignement', exact: true }).click();
      await page.locator('.ws-table--phone').waitFor();
      await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).or(page.getByRole('button', { name: /^Actions pour / }).first()).first().click();
      await pictureOf(page, page.getByRole('dialog', { name: /^Actions — / }), `${RESULTS}module-feuille-390-${theme}.png`);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });
});
