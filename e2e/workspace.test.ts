// The module workspace in Chromium: the president's everyday paths.
import { readFileSync, writeFileSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { WorkspacePage } from './pages/module_workspace';
import type { WatchedPage } from './support/browser';
import { storedRows } from './support/bulk_records';
import { RESULTS, ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const OBJET = 'Cotisation ou dépense';
const TABLE = 'cotisations_caisse_quartier';

let server: StaticServer;
let browser: Browser;
let watched: WatchedPage;
let page: Page;
let ws: WorkspacePage;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  watched = await ownerOnDashboard({ server, browser }, 'ASQ Moukondo', { acceptDownloads: true });
  page = watched.page;
  ws = new WorkspacePage(page);
  await new DashboardPage(page).openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
});

afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd({ server, browser });
});

async function create(values: { tiers: string; date: string; attendu: string; verse: string; statut?: string }) {
  await ws.add(OBJET).click();
  await ws.field('Ménage').fill(values.tiers);
  await ws.field('Date').fill(values.date);
  await ws.field('Objet').selectOption({ index: 1 });
  await ws.field('Mode').selectOption({ index: 1 });
  await ws.field('appelé').fill(values.attendu);
  await ws.field('encaiss').fill(values.verse);
  await ws.field('Statut').selectOption(values.statut ?? 'Versement partiel');
  await ws.submit().click();
  await ws.info().filter({ hasText: 'Enregistrement créé avec succès.' }).waitFor();
  await ws.search(CAISSE).waitFor();
}

describe.sequential('module workspace', () => {
  it('refuses a negative amount and 31/02/2026, and never shows a negative remainder', async () => {
    await ws.add(OBJET).click();
    await ws.field('Ménage').fill('Famille Ménage');
    await ws.field('appelé').fill('1000');
    await ws.field('encaiss').fill('4000');
    await expect(ws.field('Reste').inputValue()).resolves.toMatch(/^0/);
    await ws.field('encaiss').fill('-500');
    await ws.field('Date').fill('31/02/2026');
    await ws.field('Date').blur();
    await ws.submit().click();
    await expect(ws.fieldError('encaiss').textContent()).resolves.toBe('Le champ « Somme encaissée/payée » ne peut pas être négatif.');
    await expect(ws.fieldError('Date').textContent()).resolves.toBe("La date 31/02/2026 n'existe pas dans le calendrier.");
    await expect(ws.info().count()).resolves.toBe(0);
  });

  it('masks pasted dates and picks a day in the calendar', async () => {
    await ws.field('Date').fill('2026-03-07');
    await expect(ws.field('Date').inputValue()).resolves.toBe('07/03/2026');
    await page.getByRole('button', { name: "Ouvrir le calendrier pour Date opération" }).click();
    const calendar = page.getByRole('dialog', { name: 'Calendrier Date opération' });
    await expect(calendar.getByLabel('Mois').inputValue()).resolves.toBe('2');
    await calendar.getByRole('button', { name: '12', exact: true }).click();
    await expect(ws.field('Date').inputValue()).resolves.toBe('12/03/2026');
    await calendar.waitFor({ state: 'detached' });

    // Back closes the open calendar and nothing else.
    await page.getByRole('button', { name: "Ouvrir le calendrier pour Date opération" }).click();
    await calendar.waitFor();
    await page.goBack();
    await calendar.waitFor({ state: 'detached' });
    await expect(ws.field('Date').inputValue()).resolves.toBe('12/03/2026');
  });

  it('restores the draft after "Abandonner"', async () => {
    await page.locator('.ws-form').getByRole('button', { name: 'Annuler', exact: true }).click();
    await ws.dialog('Modifications non enregistrées').getByRole('button', { name: 'Abandonner' }).click();
    await ws.search(CAISSE).waitFor();
    await ws.add(OBJET).click();
    await expect(ws.field('Ménage').inputValue()).resolves.toBe('Famille Ménage');
    await page.locator('.ws-form').getByRole('button', { name: 'Annuler', exact: true }).click();
    await ws.search(CAISSE).waitFor();
  });

  it('creates records, searches without accents and sorts dates as dates', async () => {
    await create({ tiers: 'Famille Ménage', date: '15/02/2026', attendu: '5000', verse: '2000' });
    await create({ tiers: 'Boutique Kimpa', date: '05/11/2026', attendu: '3000', verse: '3000', statut: 'À jour (Quittance émise)' });
    await expect(ws.rows().count()).resolves.toBe(2);
    await ws.search(CAISSE).fill('menage');
    await expect(ws.rows().count()).resolves.toBe(1);
    await ws.search(CAISSE).fill('');
    await page.locator('.ws-table thead').getByRole('button', { name: /^Date opération/ }).click();
    const dates = await ws.columnTexts(3);
    expect(dates).toEqual(['15/02/2026', '05/11/2026']);
  });

  it('follows the status filter in the count line and the key figures', async () => {
    // Famille Ménage: 5 000 called, 2 000 paid, partial; Boutique Kimpa: 3 000 paid in full.
    const values = async () => (await new ModulePage(page).figures()).map((f) => f.valeur.replace(/\s/g, ' '));
    await expect(values()).resolves.toEqual(['5 000 FCFA', '3 000 FCFA', '1', '2']);
    await ws.statusFilter().selectOption('Versement partiel');
    await expect(ws.countLine()).resolves.toBe('1 élément');
    await expect(values()).resolves.toEqual(['2 000 FCFA', '3 000 FCFA', '0', '1']);
    await ws.statusFilter().selectOption('TOUS');
    await expect(ws.countLine()).resolves.toBe('2 éléments');
  });

  it('edits a record: the version rises and the creation time stays', async () => {
    const kimpa = async () => (await storedRows(page, TABLE)).find((r) => String(r.parcelle_ou_tiers).startsWith('Boutique Kimpa'))!;
    const before = await kimpa();
    await ws.rows().filter({ hasText: 'Boutique Kimpa' }).getByRole('button', { name: 'Modifier' }).click();
    await ws.field('Ménage').fill('Boutique Kimpa Sud');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Modifications enregistrées.' }).waitFor();
    await ws.rows().filter({ hasText: 'Boutique Kimpa Sud' }).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByText('Version 2', { exact: true }).waitFor();
    const after = await kimpa();
    expect([after.id, after.cree_le, after.version_enregistrement]).toEqual([before.id, before.cree_le, 2]);
    expect(String(after.modifie_le) > String(before.modifie_le)).toBe(true);
    await page.getByRole('button', { name: 'Retour', exact: true }).first().click();
    await ws.search(CAISSE).waitFor();
  });

  it('exports CSV and imports it back, doubling the records', async () => {
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'CSV', exact: true }).click();
    const file = await download;
    const path = `${RESULTS}workspace-export.csv`;
    await file.saveAs(path);
    await ws.info().filter({ hasText: '2 ligne(s) CSV exportée(s).' }).waitFor();
    await page.locator('input[type="file"]').setInputFiles(path);
    await ws.info().filter({ hasText: '2 ligne(s) importée(s) depuis le fichier CSV.' }).waitFor();
    await expect(ws.countLine()).resolves.toBe('4 éléments');
    expect(readFileSync(path, 'utf8').charCodeAt(0)).toBe(0xfeff);
  });

  it('imports a spreadsheet file with commas', async () => {
    const path = `${RESULTS}workspace-virgules.csv`;
    writeFileSync(path, 'N° reçu / pièce,Ménage parcelle ou tiers,parcelle_ou_tiers,montant_attendu\nCOT-1,,Tiers Virgule,"1 500"\n');
    await page.locator('input[type="file"]').setInputFiles(path);
    await ws.info().filter({ hasText: '1 ligne(s) importée(s) depuis le fichier CSV.' }).waitFor();
    await expect(ws.countLine()).resolves.toBe('5 éléments');
  });

  it('deletes after confirmation, with a journal entry', async () => {
    await ws.rows().filter({ hasText: 'Tiers Virgule' }).getByRole('checkbox').check();
    await page.getByRole('button', { name: 'Supprimer (1)' }).click();
    const dialog = ws.dialog('Confirmer la suppression');
    await expect(dialog.textContent()).resolves.toContain('1 élément(s) sélectionné(s)');
    await dialog.getByRole('button', { name: 'Confirmer la suppression' }).click();
    await ws.info().filter({ hasText: '1 élément(s) supprimé(s) définitivement.' }).waitFor();
    await expect(ws.countLine()).resolves.toBe('4 éléments');
    const journal = (await storedRows(page, 'journal')).sort((a, b) => String(a.horodatage).localeCompare(String(b.horodatage)));
    expect(journal.at(-1)).toMatchObject({ action: 'SUPPRESSION_GROUPEE', cible: TABLE, details: 'nb=1' });
    expect(String(journal.at(-1)?.utilisateur).toLowerCase()).toBe('mireille');
  });

  it('remembers the search when the module is opened again', async () => {
    await ws.search(CAISSE).fill('Kimpa');
    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Accueil' }).click();
    await DashboardPage.waitFor(page);
    await new DashboardPage(page).openModule(CAISSE);
    await ModulePage.waitFor(page, CAISSE);
    await expect(ws.search(CAISSE).inputValue()).resolves.toBe('Kimpa');
    await ws.search(CAISSE).fill('');
  });

  it('deletes the record shown in the detail card and returns to the list', async () => {
    await ws.rows().first().getByRole('button', { name: 'Ouvrir' }).click();
    await page.locator('.ws-detail').getByRole('button', { name: 'Supprimer' }).click();
    const dialog = ws.dialog('Confirmer la suppression');
    await expect(dialog.textContent()).resolves.toContain('cette fiche (Cotisation ou dépense)');
    await dialog.getByRole('button', { name: 'Confirmer la suppression' }).click();
    await ws.info().filter({ hasText: '1 élément(s) supprimé(s) définitivement.' }).waitFor();
    await ws.search(CAISSE).waitFor();
    await expect(ws.countLine()).resolves.toBe('3 éléments');
  });

  it('gives every form field the whole width between 640 and 767 px, and its phone width below', async () => {
    const widths = () =>
      page.locator('.ws-field').evaluateAll((fields) => fields.map((f) => Math.round(f.getBoundingClientRect().width)));
    const grid = () => page.locator('.ws-form__grid').evaluate((g) => Math.round(g.getBoundingClientRect().width));
    await page.setViewportSize({ width: 700, height: 900 });
    await ws.add(OBJET).click();
    const full = await grid();
    await expect.poll(widths).toEqual(Array(10).fill(full));
    await page.setViewportSize({ width: 390, height: 844 });
    // The receipt number and the date share a line; the household takes its own.
    await expect.poll(async () => {
      const whole = await grid();
      return (await widths()).slice(0, 3).map((w) => Math.round((w / whole) * 100));
    }).toEqual([50, 50, 100]);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.locator('.ws-form').getByRole('button', { name: 'Annuler', exact: true }).click();
    const guard = ws.dialog('Modifications non enregistrées');
    if (await guard.isVisible()) await guard.getByRole('button', { name: 'Abandonner' }).click();
    await ws.search(CAISSE).waitFor();
  });

  it('shows the phone list with its totals below 640 px', async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.locator('.ws-table--phone').waitFor();
    await expect(page.locator('.ws-totals td').first().textContent()).resolves.toBe('Total (3)');
    await pictureOf(page, page.locator('.ws-totals'), `${RESULTS}workspace-liste-390.png`, true);
    await page.setViewportSize({ width: 1280, height: 800 });
    await pictureOf(page, page.locator('.ws-table-wrap'), `${RESULTS}workspace-liste-1280.png`, true);
  });

  it('practises the form on training records, apart from the real ones', async () => {
    await ws.add(OBJET).click();
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    const banner = page.getByRole('status').filter({ hasText: 'Mode formation — Données fictives isolées' });
    await banner.waitFor();
    await expect.poll(() => ws.countLine()).toBe('0 élément');
    await create({ tiers: 'Famille Essai', date: '01/02/2026', attendu: '1000', verse: '1000' });
    await expect(ws.countLine()).resolves.toBe('1 élément');
    await pictureOf(page, banner, `${RESULTS}workspace-formation-1280.png`);
    await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
    await banner.waitFor({ state: 'detached' });
    await expect.poll(() => ws.countLine()).toBe('3 éléments');
  });
});
