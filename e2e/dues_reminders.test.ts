// "Relances des impayés" of the dues module in Chromium: examples alone give
// the empty list; the same records kept as real ones give one line per party
// still owing, largest debt first; Copier and WhatsApp carry the message; the
// statement's PDF read back with poppler; pictures in both themes and widths.
import { execFileSync } from 'node:child_process';
import type { Browser, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { ModulePage } from './pages/module';
import { SetupPage } from './pages/setup';
import { ViewerPage } from './pages/viewer';
import { openWatchedPage } from './support/browser';
import { DUES_TABLE, putRecords, stored, storedRows } from './support/bulk_records';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const HABITANTS = 'Ménages, Parcelles & Adhérents';
const HOUSEHOLDS_TABLE = 'menages_adherents_quartier';
const ORGANISATION = 'ASQ Moukondo';
const EMPTY = 'Aucun impayé à relancer : tous les dossiers sont à jour.';

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

async function startInDues(page: Page): Promise<void> {
  const setup = await SetupPage.open(page, server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: ORGANISATION });
  const dashboard = await DashboardPage.waitFor(page);
  await dashboard.examplesButton().click();
  await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
  await dashboard.openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
}

/** Every example of the dues module kept again as a real record, and one household's debt with its number in the register. */
async function addRealRecords(page: Page): Promise<Record<string, string | number | boolean>[]> {
  const examples = (await storedRows(page, DUES_TABLE)).filter((r) => r.est_exemple === true);
  expect(examples).toHaveLength(3);
  const real = examples.map((r, i) => ({ ...r, ...stored(`reel-${i}`) }));
  real.push({
    ...stored('reel-mabiala'),
    code_quittance: 'COT-2026-0200',
    date_versement: '05/10/2026',
    parcelle_ou_tiers: 'Famille MABIALA — par-b2-014',
    rubrique_caisse: 'Cotisation mensuelle propreté/veille',
    mode_collecte: 'Espèces carnet trésorier',
    montant_attendu: 2000,
    montant_verse: 0,
    reste_a_payer: 2000,
    statut: 'Versement partiel',
    observations: '',
  });
  await putRecords(page, DUES_TABLE, real);
  await putRecords(page, HOUSEHOLDS_TABLE, [
    { ...stored('menage-mabiala'), num_parcelle: 'PAR-B2-014', chef_menage: 'Famille M. Hilaire Mabiala', bloc_ruelle: 'Bloc B', telephone_contact: '+242 06 111 22 33', statut: 'Adhérent à jour' },
  ]);
  return real;
}

/** The module read again from the store: through another module and back. */
async function reopenDues(page: Page): Promise<void> {
  const nav = page.getByRole('navigation', { name: 'Navigation principale' });
  await nav.getByRole('button', { name: HABITANTS }).click();
  await ModulePage.waitFor(page, HABITANTS);
  await nav.getByRole('button', { name: CAISSE }).click();
  await ModulePage.waitFor(page, CAISSE);
}

function panel(page: Page): Locator {
  return page.getByRole('dialog', { name: 'Relances des impayés' });
}

async function openReminders(page: Page): Promise<Locator> {
  if ((page.viewportSize()?.width ?? 0) < 640) await page.getByRole('button', { name: 'Outils ▾' }).click();
  await page.getByRole('button', { name: 'Relances des impayés' }).click();
  await panel(page).getByRole('list', { name: 'Relances par ménage ou tiers' }).or(panel(page).getByText(EMPTY)).waitFor();
  return panel(page);
}

/** What the records say is owed, per party, largest first: worked out here from the stored rows. */
function expectedLines(records: Record<string, string | number | boolean>[]): { tiers: string; total: number }[] {
  const owed = new Map<string, number>();
  for (const r of records) {
    const rest = Number(r.montant_attendu) - Number(r.montant_verse);
    if (rest > 0) owed.set(String(r.parcelle_ou_tiers), (owed.get(String(r.parcelle_ou_tiers)) ?? 0) + rest);
  }
  return [...owed].map(([tiers, total]) => ({ tiers, total })).sort((a, b) => b.total - a.total);
}

const fcfa = (n: number) => `${n.toLocaleString('fr-FR').replace(/\s/g, ' ')} FCFA`;

async function figures(dialog: Locator): Promise<string[]> {
  return dialog.getByLabel('Totaux des relances').locator('dd').allTextContents();
}

describe('dues reminders', () => {
  it('lists what the real records owe, copies and sends each message, and prints the statement', { timeout: 90_000 }, async () => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: { width: 1280, height: 800 },
      acceptDownloads: true,
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    try {
      await startInDues(page);
      // Example records are never reminded: the list says there is nothing to do.
      let dialog = await openReminders(page);
      await dialog.getByText(EMPTY).waitFor();
      await expect(figures(dialog)).resolves.toEqual(['0', '0', '0 FCFA']);
      await expect(dialog.getByRole('button', { name: 'État des relances PDF' }).isDisabled()).resolves.toBe(true);
      await page.goBack();
      await dialog.waitFor({ state: 'detached' });
      await ModulePage.waitFor(page, CAISSE);

      const real = await addRealRecords(page);
      await reopenDues(page);
      dialog = await openReminders(page);
      const expected = expectedLines(real);
      expect(expected.map((l) => l.total)).toEqual([55000, 4000, 2000]);
      const items = dialog.getByRole('list', { name: 'Relances par ménage ou tiers' }).getByRole('listitem');
      await expect(items.locator('.rel-line__party').allTextContents()).resolves.toEqual(expected.map((l) => l.tiers.replace(/\s+/g, ' ')));
      await expect(items.locator('.rel-line__amount').allTextContents()).resolves.toEqual(expected.map((l) => fcfa(l.total)));
      await expect(items.locator('.rel-line__meta').allTextContents()).resolves.toEqual([
        '1 dossier · depuis le 29/11/2026 · Mois : novembre 2026',
        '1 dossier · depuis le 28/11/2026 · Mois : novembre 2026',
        '1 dossier · depuis le 05/10/2026 · Mois : octobre 2026',
      ]);
      await expect(figures(dialog)).resolves.toEqual(['3', '3', fcfa(61000)]);

      // Copier puts the message shown on the clipboard.
      const first = expected[0]!.tiers;
      await dialog.getByRole('button', { name: `Copier le message pour ${first}` }).click();
      await dialog.getByRole('status').filter({ hasText: `Message pour ${first} copié dans le presse-papiers.` }).waitFor();
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      await expect(dialog.getByLabel(`Message de relance pour ${first}`).innerText()).resolves.toBe(copied);
      expect(copied).toContain(`Bonjour ${first},`);
      expect(copied).toContain(`il reste à régler à ${ORGANISATION} la somme de 55 000 FCFA (cinquante-cinq mille francs CFA) pour le mois de novembre 2026.`);
      expect(copied).toContain('Réf. : COT-SLV-102.');
      // The signature line of the profile made at set-up.
      expect(copied).toMatch(/\n\nLe Directeur\nASQ Moukondo$/);

      // WhatsApp: to the household's number when the register names it, else the message alone.
      await page.evaluate(() => {
        const opened: string[] = [];
        (window as unknown as { opened: string[] }).opened = opened;
        window.open = (url?: string | URL) => (opened.push(String(url)), null);
      });
      await dialog.getByRole('button', { name: 'Envoyer le message à Famille MABIALA — par-b2-014 sur WhatsApp' }).click();
      await dialog.getByText('WhatsApp : Famille M. Hilaire Mabiala · +242 06 111 22 33').waitFor();
      await dialog.getByRole('button', { name: `Envoyer le message à ${first} sur WhatsApp` }).click();
      await dialog.getByRole('status').filter({ hasText: "WhatsApp s'est ouvert avec votre message" }).waitFor();
      const opened = await page.evaluate(() => (window as unknown as { opened: string[] }).opened);
      expect(opened).toHaveLength(2);
      expect(opened[0]).toMatch(/^https:\/\/wa\.me\/242061112233\?text=/);
      expect(decodeURIComponent(opened[0]!.split('?text=')[1]!)).toContain('la somme de 2 000 FCFA (deux mille francs CFA) pour le mois d\'octobre 2026.');
      expect(opened[1]).toBe(`https://wa.me/?text=${encodeURIComponent(copied)}`);

      // The statement as PDF: its title, each line and the totals.
      await dialog.getByRole('button', { name: 'État des relances PDF' }).click();
      const viewer = await ViewerPage.waitFor(page, `État des relances — ${ORGANISATION}`);
      const download = await viewer.savePdf();
      expect(download.suggestedFilename()).toBe('Relances-slv-portrait.pdf');
      const path = `${RESULTS}relances.pdf`;
      await download.saveAs(path);
      execFileSync('pdftoppm', ['-png', '-r', '60', path, `${RESULTS}relances`]);
      const text = execFileSync('pdftotext', ['-layout', path, '-']).toString();
      expect(text).toContain(`ÉTAT DES RELANCES — ${ORGANISATION.toUpperCase()}`);
      expect(text).toMatch(/TOTAL GÉNÉRAL\s+3\s+61 000 FCFA/);
      expect(text).toContain('Soixante et un mille francs CFA.');
      for (const l of expected) expect(text).toContain(fcfa(l.total));
      // Back leaves the statement, then the reminders, and keeps the module.
      await page.goBack();
      await viewer.dialog().waitFor({ state: 'detached' });
      await expect(dialog.isVisible()).resolves.toBe(true);
      await page.goBack();
      await dialog.waitFor({ state: 'detached' });
      await ModulePage.waitFor(page, CAISSE);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it.each(['clair', 'sombre'] as const)('shows the reminders at desktop and phone widths in the %s theme', { timeout: 60_000 }, async (theme) => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 } });
    try {
      await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
      await startInDues(page);
      await addRealRecords(page);
      await reopenDues(page);
      for (const size of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
        await page.setViewportSize(size);
        const dialog = await openReminders(page);
        const items = dialog.getByRole('list', { name: 'Relances par ménage ou tiers' }).getByRole('listitem');
        await expect(items.count()).resolves.toBe(3);
        // On a phone the panel takes the whole width; the first card's buttons are within reach.
        const box = await dialog.boundingBox();
        if (size.width < 640) expect(box?.width).toBe(size.width);
        else expect(box!.width).toBeLessThan(size.width);
        await pictureOf(page, items.first().getByRole('button', { name: /^Envoyer le message/ }), `${RESULTS}relances-${size.width}-${theme}.png`);
        // The household found in the register: its name and number above the message.
        const named = items.filter({ hasText: 'WhatsApp : Famille M. Hilaire Mabiala · +242 06 111 22 33' });
        await expect(named.count()).resolves.toBe(1);
        await named.getByRole('button', { name: /^Envoyer le message/ }).scrollIntoViewIfNeeded();
        await pictureOf(page, named.locator('.rel-line__contact'), `${RESULTS}relances-contact-${size.width}-${theme}.png`);
        await dialog.getByRole('button', { name: 'Fermer les relances des impayés' }).click();
        await dialog.waitFor({ state: 'detached' });
      }
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });
});
