// What a treasurer types or imports is what gets stored, in Chromium: a
// decimal part in an amount is refused with a message, an amount reached with
// Tab is replaced by what is typed, "1.500" is fifteen hundred, and a
// spreadsheet file with one bad row imports the others and names that row.
import { writeFileSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { WorkspacePage } from './pages/module_workspace';
import type { WatchedPage } from './support/browser';
import { RESULTS, ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const OBJET = 'Cotisation ou dépense';
const DECIMALS_REFUSED = "Le champ « Somme encaissée/payée » n'accepte pas de décimales.";

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;
let ws: WorkspacePage;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser }, 'ASQ Moukondo');
  page = watched.page;
  ws = new WorkspacePage(page);
  page.setDefaultTimeout(5000);
  await new DashboardPage(page).openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
});

afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
});

function row(text: string) {
  return ws.rows().filter({ hasText: text });
}

describe.sequential('amounts and imported files', () => {
  it('refuses "1 500,50" in an amount until it is mended, then saves "1.500" as 1 500', async () => {
    await ws.add(OBJET).click();
    await ws.field('Ménage').fill('Famille Nkounkou');
    await ws.field('Objet').selectOption({ index: 1 });
    await ws.field('Mode').selectOption({ index: 1 });
    await ws.field('appelé').fill('2 000');
    await ws.field('encaiss').fill('1 500,50');
    await ws.field('encaiss').blur();
    await expect(ws.fieldError('encaiss').textContent()).resolves.toBe(DECIMALS_REFUSED);
    await expect(ws.field('encaiss').inputValue()).resolves.toBe('1 500,50');
    await expect(ws.field('Reste').inputValue()).resolves.toBe('');
    // The refused amount as it looks in both themes, on a desktop and a phone.
    for (const theme of ['clair', 'sombre']) {
      if (theme === 'sombre') await page.getByRole('button', { name: 'Changer de thème' }).click();
      await expect(new AppChrome(page).theme()).resolves.toBe(theme);
      await pictureOf(page, ws.fieldError('encaiss'), `${RESULTS}montant-decimales-${theme}-1280.png`);
      await page.setViewportSize({ width: 390, height: 844 });
      await ws.field('encaiss').scrollIntoViewIfNeeded();
      await pictureOf(page, ws.fieldError('encaiss'), `${RESULTS}montant-decimales-${theme}-390.png`);
      await expect(ws.fieldError('encaiss').textContent()).resolves.toBe(DECIMALS_REFUSED);
      await page.setViewportSize({ width: 1280, height: 800 });
    }
    await page.getByRole('button', { name: 'Changer de thème' }).click();

    await ws.submit().click();
    await expect(ws.fieldError('encaiss').textContent()).resolves.toBe(DECIMALS_REFUSED);
    await expect(ws.info().count()).resolves.toBe(0);
    await expect(ws.submit().isVisible()).resolves.toBe(true);

    await ws.field('encaiss').fill('1.500');
    await expect(ws.fieldError('encaiss').textContent()).resolves.toBe('');
    await ws.field('encaiss').blur();
    await expect(ws.field('encaiss').inputValue()).resolves.toBe('1 500');
    await expect(ws.field('Reste').inputValue()).resolves.toMatch(/^500/);
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Enregistrement créé avec succès.' }).waitFor();
    await expect(ws.countLine()).resolves.toBe('1 élément');
    await expect(row('Famille Nkounkou').textContent()).resolves.toMatch(/1\s500/);
  });

  it('replaces a filled amount reached with Tab by the digits typed', async () => {
    await row('Famille Nkounkou').getByRole('button', { name: 'Modifier' }).click();
    await ws.field('appelé').click();
    await page.keyboard.press('Tab');
    await expect(page.evaluate(() => document.activeElement?.id)).resolves.toBe('champ-montant_verse');
    await page.keyboard.type('10000');
    await expect(ws.field('encaiss').inputValue()).resolves.toBe('10000');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Modifications enregistrées.' }).waitFor();
    await row('Famille Nkounkou').getByRole('button', { name: 'Ouvrir' }).click();
    await expect(ws.detail().textContent()).resolves.toMatch(/10\s000/);
    await page.getByRole('button', { name: 'Retour', exact: true }).first().click();
    await ws.search(CAISSE).waitFor();
  });

  it("imports a treasurer's spreadsheet file and names the row it set aside", async () => {
    // Saved by a French spreadsheet: Windows-1252, a "sep=" line, a blank row, an inch mark.
    const path = `${RESULTS}tresorier.csv`;
    const text = [
      'sep=;',
      'N° reçu / pièce;Ménage, parcelle ou tiers;Montant appelé / prévu;Somme encaissée/payée;Date opération',
      'R-101;Famille Mabiala;1.500;1.500;02/12/2026',
      'R-102;Boutique Élégance;10 000,50;5 000;03/12/2026',
      ';;;;',
      'R-103;Tuyau 2" PVC;3 000;3 000;04/12/2026',
    ].join('\r\n');
    writeFileSync(path, Buffer.from(text, 'latin1'));
    await page.locator('input[type="file"]').setInputFiles(path);
    await ws.info()
      .filter({
        hasText:
          "2 ligne(s) importée(s) depuis le fichier CSV. 1 ligne(s) écartée(s) : ligne 4, « Montant appelé / prévu » n'accepte pas de décimales (10 000,50).",
      })
      .waitFor();
    await expect(ws.countLine()).resolves.toBe('3 éléments');
    await expect(row('Famille Mabiala').textContent()).resolves.toMatch(/1\s500/);
    await expect(row('Tuyau 2" PVC').count()).resolves.toBe(1);
    await expect(row('Élégance').count()).resolves.toBe(0);
    await pictureOf(page, ws.info(), `${RESULTS}import-ecartees-1280.png`);
  });

  it('refuses a file whose columns name no field, creating nothing', async () => {
    const path = `${RESULTS}colonnes-inconnues.csv`;
    writeFileSync(path, 'Nom;Prénom;Somme\nAwa;Diallo;1500\nJean;Mabiala;2000\n');
    await page.locator('input[type="file"]').setInputFiles(path);
    await ws.info()
      .filter({ hasText: "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes." })
      .waitFor();
    await expect(ws.countLine()).resolves.toBe('3 éléments');
  });
});
