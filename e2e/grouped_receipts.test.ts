// Grouped receipts of the dues module in Chromium: three selected records
// make one three-page PDF, a receipt a page, in list order, each with its
// reference and its amount in words (read back with poppler); a long job
// shows how far it has gone and, cancelled, saves nothing; the selection bar
// while it works, at desktop and phone widths in both themes.
import { execFileSync } from 'node:child_process';
import type { Browser, Download, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { SetupPage } from './pages/setup';
import { ModulePage } from './pages/module';
import { openWatchedPage } from './support/browser';
import { DUES_TABLE, fillDues, putRecords, stored } from './support/bulk_records';
import { ownerOnDashboard, RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const TRAVAUX = 'Salubrité, Travaux Citoyens & Cadre de Vie';
const LONG_JOB = 200;

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

/** Three dues whose amounts read differently in words. */
const THREE = [
  { code: 'COT-2026-00101', paid: 12_500, words: 'douze mille cinq cents' },
  { code: 'COT-2026-00102', paid: 3_000, words: 'trois mille' },
  { code: 'COT-2026-00103', paid: 250_000, words: 'deux cent cinquante mille' },
];

function due(code: string, paid: number, day: number) {
  return {
    ...stored(`${DUES_TABLE}-${code}`),
    code_quittance: code,
    date_versement: `${String(day).padStart(2, '0')}/03/2026`,
    parcelle_ou_tiers: `Famille ${code}`,
    rubrique_caisse: 'Cotisation mensuelle propreté/veille',
    mode_collecte: 'Espèces carnet trésorier',
    montant_attendu: paid,
    montant_verse: paid,
    reste_a_payer: 0,
    statut: 'À jour (Quittance émise)',
  };
}

/** The module reads its table when it opens: records written straight into the store are listed. */
async function openDues(page: Page): Promise<void> {
  await new DashboardPage(page).openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
}

function selectionBar(page: Page) {
  return page.getByRole('toolbar', { name: 'Sélection' });
}

function pdfPage(path: string, n: number): string {
  return execFileSync('pdftotext', ['-layout', '-f', String(n), '-l', String(n), path, '-']).toString();
}

describe('grouped receipts', () => {
  it('saves three selected dues as one three-page PDF, in list order', { timeout: 120_000 }, async () => {
    const { page, errors, close } = await ownerOnDashboard({ server, browser }, 'ASQ Moukondo', { acceptDownloads: true });
    try {
      await putRecords(page, DUES_TABLE, THREE.map((t, i) => due(t.code, t.paid, i + 1)));
      await openDues(page);
      // Checked out of order: the receipts follow the list, not the clicks.
      const boxes = THREE.map((t) => page.getByRole('checkbox', { name: `Sélectionner ${t.code}` }));
      for (const i of [2, 0, 1]) await boxes[i]!.check();
      const listed = await page.locator('.ws-table tbody tr').evaluateAll((rows) =>
        rows.map((r) => r.textContent ?? '').map((text) => /COT-2026-\d{5}/.exec(text)?.[0]).filter((c) => c !== undefined),
      );
      expect([...listed].sort()).toEqual(THREE.map((t) => t.code));

      const [download] = await Promise.all([page.waitForEvent('download'), selectionBar(page).getByRole('button', { name: 'Reçus PDF (3)' }).click()]);
      expect(download.suggestedFilename()).toMatch(/^recus-module5-3-\d{13}\.pdf$/);
      const path = `${RESULTS}recus-module5-3.pdf`;
      await download.saveAs(path);
      await page.getByRole('status').filter({ hasText: /^3 reçus en un PDF A4\. Fichier « recus-module5-3-\d+\.pdf » téléchargé\./ }).waitFor();
      expect(execFileSync('pdfinfo', [path]).toString()).toMatch(/^Pages:\s+3$/m);
      execFileSync('pdftoppm', ['-png', '-r', '50', path, `${RESULTS}recus-module5-3`]);

      listed.forEach((code, i) => {
        const text = pdfPage(path, i + 1);
        const receipt = THREE.find((t) => t.code === code)!;
        expect(text, `page ${i + 1}`).toContain(code);
        for (const other of THREE.filter((t) => t.code !== code)) expect(text).not.toContain(other.code);
        // The card's own sentence, with this record's amount in words.
        expect(text.replace(/\s+/g, ' ')).toMatch(new RegExp(`Arrêté le présent document à la somme de : ${receipt.words} francs CFA`, 'i'));
        expect(text).toContain(`A4 Portrait · Page ${i + 1} sur 3`);
      });
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it('prints the three receipts from one page, a receipt a sheet', async () => {
    const { page, errors, close } = await ownerOnDashboard({ server, browser });
    try {
      await putRecords(page, DUES_TABLE, THREE.map((t, i) => due(t.code, t.paid, i + 1)));
      await openDues(page);
      await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
      await selectionBar(page).getByRole('button', { name: 'Imprimer les reçus (3)' }).click();
      await page.getByRole('status').filter({ hasText: /^3 reçus à imprimer\. / }).waitFor();
      const printed = page.frameLocator('iframe[aria-hidden="true"]');
      await expect(printed.locator('section.recu').count()).resolves.toBe(3);
      for (const t of THREE) await expect(printed.locator('section.recu', { hasText: t.code }).count()).resolves.toBe(1);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it('keeps the buttons to the dues module', async () => {
    const { page, errors, close } = await ownerOnDashboard({ server, browser });
    try {
      await new DashboardPage(page).examplesButton().click();
      await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
      await new DashboardPage(page).openModule(TRAVAUX);
      await ModulePage.waitFor(page, TRAVAUX);
      await page.getByRole('checkbox', { name: /^Sélectionner / }).first().check();
      await selectionBar(page).getByRole('button', { name: 'PDF / Imprimer la sélection (1)' }).waitFor();
      await expect(selectionBar(page).getByRole('button', { name: /reçus/i }).count()).resolves.toBe(0);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  });

  it.each(['clair', 'sombre'] as const)(
    'shows a long job working, and a cancelled one saves nothing (%s theme)',
    { timeout: 180_000 },
    async (theme) => {
      const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 }, acceptDownloads: true });
      try {
        await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
        await (await SetupPage.open(page, server.url)).createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
        await DashboardPage.waitFor(page);
        await expect(page.evaluate(() => document.documentElement.dataset.theme)).resolves.toBe(theme);
        await fillDues(page, LONG_JOB);
        await openDues(page);
        const downloads: Download[] = [];
        page.on('download', (d) => downloads.push(d));
        await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
        for (const size of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
          await page.setViewportSize(size);
          const bar = selectionBar(page);
          await bar.getByRole('button', { name: `Reçus PDF (${LONG_JOB})` }).click();
          const progress = bar.getByRole('status', { name: 'Avancement des reçus' });
          await expect(progress.textContent()).resolves.toMatch(new RegExp(`^(Préparation des reçus…|Écriture du PDF des reçus…) \\d+ / ${LONG_JOB}Annuler$`));
          // One job at a time: both buttons wait for it.
          await expect(bar.getByRole('button', { name: `Reçus PDF (${LONG_JOB})` }).isDisabled()).resolves.toBe(true);
          await expect(bar.getByRole('button', { name: `Imprimer les reçus (${LONG_JOB})` }).isDisabled()).resolves.toBe(true);
          await pictureOf(page, bar, `${RESULTS}recus-progression-${size.width}-${theme}.png`);
          await progress.getByRole('button', { name: 'Annuler la préparation des reçus' }).click();
          await page.getByRole('status').filter({ hasText: 'Préparation des reçus annulée : aucun fichier enregistré.' }).waitFor();
          await progress.waitFor({ state: 'detached' });
          await expect(bar.getByRole('button', { name: `Reçus PDF (${LONG_JOB})` }).isEnabled()).resolves.toBe(true);
          expect(downloads).toEqual([]);
        }
        expect(errors).toEqual([]);
      } finally {
        await close();
      }
    },
  );
});
