// Sync packages in Chromium: the owner exports a package from the team
// screen, another office sends one back with the same receipt changed, and
// the conflict window shows both versions field by field; each choice, and
// "Reporter", does what it says. The window and the backup dialog are looked
// at on a desktop and a phone, in both themes.
import { readFileSync, writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { WorkspacePage } from './pages/module_workspace';
import { TeamPage } from './pages/team';
import type { WatchedPage } from './support/browser';
import { ownerOnDashboard, RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const TABLE = 'cotisations_caisse_quartier';
const WINDOW = 'Résolution de conflit de synchronisation';

let started: BuiltFrontEnd;
let watched: WatchedPage;
let page: Page;
let ws: WorkspacePage;
let exported = '';

type Package = { tables: Record<string, Record<string, unknown>[]>; tombstones: unknown[] };

beforeAll(async () => {
  started = await startBuiltFrontEnd();
  watched = await ownerOnDashboard(started, 'ASQ Moukondo', { acceptDownloads: true });
  page = watched.page;
  ws = new WorkspacePage(page);
  page.setDefaultTimeout(8000);
});
afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd(started);
});

async function openTeam(): Promise<TeamPage> {
  await new AppChrome(page).sidebar().getByRole('button', { name: 'Équipe', exact: true }).click();
  return TeamPage.waitFor(page);
}

async function openCash(): Promise<void> {
  await new AppChrome(page).sidebar().getByRole('button', { name: CAISSE }).click();
  await ModulePage.waitFor(page, CAISSE);
}

/** The package another office sends back: this one's, with `change` made there to the receipts. */
function fromOtherOffice(change: (r: Record<string, unknown>) => Record<string, unknown>): string {
  const pkg = JSON.parse(readFileSync(exported, 'utf8')) as Package;
  pkg.tables[TABLE] = pkg.tables[TABLE]!.map((r) => ({ ...change(r), version_enregistrement: (r.version_enregistrement as number) + 1, op_uuid: `autre-${String(r.id)}` }));
  const path = `${RESULTS}sync-autre-bureau-${Date.now()}.json`;
  writeFileSync(path, JSON.stringify(pkg, null, 2));
  return path;
}

async function importPackage(team: TeamPage, path: string, message: string): Promise<void> {
  await page.getByLabel('Importer paquet sync (.json)', { exact: true }).setInputFiles(path);
  await team.message().filter({ hasText: message }).waitFor();
}

describe.sequential('sync packages and the conflict window', () => {
  it('exports a package of the ordinary records', async () => {
    await new DashboardPage(page).openModule(CAISSE);
    await ModulePage.waitFor(page, CAISSE);
    for (const tiers of ['Famille Loemba', 'Boutique Kimpa', 'Famille Ngoma']) {
      await ws.add('Cotisation ou dépense').click();
      await ws.field('Ménage').fill(tiers);
      await ws.field('Objet').selectOption({ index: 1 });
      await ws.field('Mode').selectOption({ index: 1 });
      await ws.field('appelé').fill('5000');
      await ws.field('encaiss').fill('2000');
      await ws.submit().click();
      await ws.info().filter({ hasText: 'Enregistrement créé avec succès.' }).waitFor();
    }
    const team = await openTeam();
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Exporter paquet sync (.json)' }).click();
    const file = await download;
    expect(file.suggestedFilename()).toMatch(/^sync-slv-\d+\.json$/);
    exported = `${RESULTS}sync-export.json`;
    await file.saveAs(exported);
    await team.message().filter({ hasText: /^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. / }).waitFor();
    const pkg = JSON.parse(readFileSync(exported, 'utf8')) as Package & Record<string, unknown>;
    expect(Object.keys(pkg)).toEqual(['version_format', 'appareil_emetteur', 'genere_le', 'tables', 'tombstones']);
    expect(pkg.appareil_emetteur).toMatch(/^SLV-[0-9A-F]{8}$/);
    expect(pkg.tables[TABLE]).toHaveLength(3);
  });

  it('shows a receipt changed in both offices field by field, and takes the other version', async () => {
    await openCash();
    await ws.rows().filter({ hasText: 'Famille Loemba' }).getByRole('button', { name: 'Modifier' }).click();
    await ws.field('encaiss').fill('2500');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Modifications enregistrées.' }).waitFor();

    const team = await openTeam();
    const theirs = fromOtherOffice((r) => (r.parcelle_ou_tiers === 'Famille Loemba' ? { ...r, montant_verse: 3000, reste_a_payer: 2000 } : r));
    // The other two receipts changed only over there: taken as they are.
    await importPackage(team, theirs, 'Synchronisation : 0 ajouté(s), 2 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.');
    const window = page.getByRole('dialog', { name: WINDOW });
    await expect(window.getByRole('heading').first().textContent()).resolves.toBe('Conflit de synchronisation (1 restant)');
    await expect(window.textContent()).resolves.toContain('Conflit paquet local (.json)');
    const differing = window.locator('tr.is-different');
    await expect(differing.locator('th').allTextContents()).resolves.toEqual(['Somme encaissée/payée', 'Reste à recouvrer']);
    await expect(differing.first().locator('td').allTextContents()).resolves.toEqual(['2500', '3000']);
    await expect(window.getByRole('columnheader').allTextContents()).resolves.toEqual([
      'Champ', 'Ma version locale (v2)', 'Version distante / Maître (v2)',
    ]);
    // The window is modal: the theme is switched under it the way the theme button does.
    for (const theme of ['clair', 'sombre']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      await pictureOf(page, differing.first(), `${RESULTS}conflit-${theme}-1280.png`);
      await page.setViewportSize({ width: 390, height: 844 });
      await pictureOf(page, window, `${RESULTS}conflit-${theme}-390.png`);
      await expect(differing.count()).resolves.toBe(2);
      await page.setViewportSize({ width: 1280, height: 800 });
    }
    await page.evaluate(() => (document.documentElement.dataset.theme = 'clair'));

    await window.getByRole('button', { name: 'Prendre la version distante' }).click();
    await window.waitFor({ state: 'detached' });
    await team.message().filter({ hasText: /^Conflit résolu sur .{10} \(version distante appliquée\)\.$/ }).waitFor();
    await openCash();
    await ws.rows().filter({ hasText: 'Famille Loemba' }).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByText('Version 3', { exact: true }).waitFor();
    await expect(ws.detail().textContent()).resolves.toMatch(/3\s000/);
    await page.getByRole('button', { name: 'Retour', exact: true }).first().click();
  });

  it('puts off every conflict with "Reporter", and with Back', async () => {
    const team = await openTeam();
    // Our three receipts as they stand now, each noted otherwise over there at the same version.
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Exporter paquet sync (.json)' }).click();
    const edited = `${RESULTS}sync-trois-conflits.json`;
    await (await download).saveAs(edited);
    const pkg = JSON.parse(readFileSync(edited, 'utf8')) as Package;
    pkg.tables[TABLE] = pkg.tables[TABLE]!.map((r) => ({ ...r, observations: 'Vu au bureau du bloc C' }));
    writeFileSync(edited, JSON.stringify(pkg, null, 2));
    await importPackage(team, edited, 'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 3 conflit(s) à arbitrer.');
    const window = page.getByRole('dialog', { name: WINDOW });
    await expect(window.getByRole('heading').first().textContent()).resolves.toBe('Conflit de synchronisation (3 restants)');
    await window.getByRole('button', { name: 'Reporter' }).click();
    await window.waitFor({ state: 'detached' });

    await importPackage(team, edited, 'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 3 conflit(s) à arbitrer.');
    await window.waitFor();
    await page.goBack();
    await window.waitFor({ state: 'detached' });
    await expect(team.serverSection().isVisible()).resolves.toBe(true);
  });

  it('asks for a phrase of six characters before a backup, and downloads it in a browser', async () => {
    await page.getByRole('button', { name: 'Paramètres' }).click();
    await page.getByRole('button', { name: 'Exporter sauvegarde AES-256-GCM' }).click();
    const dialog = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    await dialog.getByLabel('Phrase secrète *').fill('court');
    await dialog.getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    await dialog.getByRole('alert').filter({ hasText: 'La phrase secrète doit contenir au moins 6 caractères.' }).waitFor();
    for (const theme of ['clair', 'sombre']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      await pictureOf(page, dialog.getByRole('alert'), `${RESULTS}sauvegarde-${theme}-1280.png`);
      await page.setViewportSize({ width: 390, height: 844 });
      await pictureOf(page, dialog, `${RESULTS}sauvegarde-${theme}-390.png`);
      await page.setViewportSize({ width: 1280, height: 800 });
    }
    await page.evaluate(() => (document.documentElement.dataset.theme = 'clair'));
    await dialog.getByLabel('Phrase secrète *').fill('phrase du bloc B');
    const download = page.waitForEvent('download');
    await dialog.getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    expect((await download).suggestedFilename()).toMatch(/^slv-sauvegarde-\d+\.veldor\.json$/);
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('status').filter({ hasText: /^Sauvegarde chiffrée AES-256-GCM créée\. / }).waitFor();
  });
});
