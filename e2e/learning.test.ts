// The training, help and about screens in Chromium: an evaluation passed and
// its certificate saved as a PDF read back with poppler, the question paper
// and the user guide in the viewer, the diploma, and the three screens at a
// desktop and a phone size in both themes.
import { execFileSync } from 'node:child_process';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { AboutPage, HelpPage } from './pages/help';
import { SetupPage } from './pages/setup';
import { TrainingPage } from './pages/training';
import { ViewerPage } from './pages/viewer';
import { openWatchedPage } from './support/browser';
import { RESULTS, ownerOnDashboard, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';
import { settled } from './support/settled';

const MODULE1 = 'Ménages, Parcelles & Adhérents';
const MODULES = [
  MODULE1,
  'Salubrité, Travaux Citoyens & Cadre de Vie',
  'Veille Sécurité, Éclairage & Médiation',
  'Fêtes de Solidarité, Entraide & Matériel',
  'Cotisations Ménages & Caisse du Quartier',
];
// Position of the right option of each question.
const RIGHT = [0, 1, 1, 0, 1];
const FOUR_RIGHT = [0, 1, 1, 0, 0];

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

/** Saves the viewer's document, keeps its pages as images; returns its name, text, page count and image list. */
async function savedPdf(viewer: ViewerPage, name: string) {
  const download = await viewer.savePdf();
  const file = `${RESULTS}${name}.pdf`;
  await download.saveAs(file);
  execFileSync('pdftoppm', ['-png', '-r', '70', file, `${RESULTS}${name}`]);
  const info = execFileSync('pdfinfo', [file]).toString();
  return {
    fileName: download.suggestedFilename(),
    text: execFileSync('pdftotext', ['-layout', file, '-']).toString(),
    pages: Number(/^Pages:\s+(\d+)/m.exec(info)?.[1] ?? 0),
    images: execFileSync('pdfimages', ['-list', file]).toString().split('\n').slice(2).filter((l) => l.trim() !== ''),
  };
}

const flat = (text: string) => text.replace(/\s+/g, ' ');

/**
 * Prints from the viewer, then lays the print page out as Chromium would on
 * paper: one A4 sheet, kept as a PDF and an image for a person to look at.
 */
async function printedCertificate(page: Page, name: string, body: RegExp): Promise<void> {
  await page.getByRole('button', { name: 'Imprimer', exact: true }).click();
  await page.locator('.a4-status').filter({ hasText: "Aperçu d'impression A4 envoyé vers l'imprimante." }).waitFor();
  const printed = page.frameLocator('iframe[aria-hidden="true"]').last();
  await expect(printed.locator('.body').textContent()).resolves.toMatch(body);
  const html = await printed.locator('html').evaluate((root) => `<!DOCTYPE html>${root.outerHTML}`);
  const paper = await page.context().newPage();
  try {
    await paper.setContent(html);
    await paper.pdf({ path: `${RESULTS}${name}.pdf`, preferCSSPageSize: true, printBackground: true });
  } finally {
    await paper.close();
  }
  execFileSync('pdftoppm', ['-png', '-r', '70', `${RESULTS}${name}.pdf`, `${RESULTS}${name}`]);
  expect(execFileSync('pdfinfo', [`${RESULTS}${name}.pdf`]).toString()).toMatch(/^Pages:\s+1$/m);
  // The print frame took the focus; a click gives it back to the viewer.
  await page.locator('.a4-sheet').first().click();
}

describe('training', () => {
  it('passes a module, saves its certificate and earns the diploma', async () => {
    const { page, errors, close } = await ownerOnDashboard({ server, browser }, undefined, { acceptDownloads: true });
    try {
      const training = await TrainingPage.open(page);
      await expect(training.progress().textContent()).resolves.toBe(
        'Apprenant : Mireille · Progression : 0 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).',
      );
      await expect(training.badge(MODULE1).textContent()).resolves.toBe('À commencer');

      // An unanswered question blocks the correction.
      await training.answer(MODULE1, [0, 1, 1, 0, null]);
      await training.correct();
      await training.info().filter({ hasText: 'Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.' }).waitFor();
      await training.form().waitFor();
      await training.form().getByRole('button', { name: 'Annuler' }).click();
      await training.form().waitFor({ state: 'detached' });

      await training.answer(MODULE1, [0, 1, 1, 2, 0]);
      await training.correct();
      await training.info().filter({ hasText: 'Note obtenue : 12/20 (3/5).' }).waitFor();
      await expect(training.badge(MODULE1).textContent()).resolves.toBe('À reprendre');
      await expect(training.button(MODULE1, 'Certificat officiel').count()).resolves.toBe(0);

      await training.answer(MODULE1, FOUR_RIGHT);
      await training.correct();
      await training.info().filter({ hasText: `Évaluation réussie pour « ${MODULE1} » : 16/20 (4/5 bonnes réponses).` }).waitFor();
      await expect(training.badge(MODULE1).textContent()).resolves.toBe('Réussi');
      await expect(training.card(MODULE1).textContent()).resolves.toContain('Note : 16/20');
      await page.screenshot({ path: `${RESULTS}formation-reussite.png`, fullPage: true });

      // The certificate: viewer, PDF read back, print page.
      await training.button(MODULE1, 'Certificat officiel').click();
      const viewer = await ViewerPage.waitFor(page, 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
      await expect(viewer.pageLabel().textContent()).resolves.toBe('Page 1 sur 1');
      await expect(page.locator('.cert-body').textContent()).resolves.toBe(
        `VELDOR certifie que Mireille a réussi le module « ${MODULE1} » de VELDOR Solvane Pro avec la note vérifiée de 16/20.`,
      );
      await page.getByRole('img', { name: 'Cachet' }).waitFor();
      await page.screenshot({ path: `${RESULTS}certificat-visionneuse.png` });
      const certificate = await savedPdf(viewer, 'certificat-portrait');
      expect(certificate.fileName).toMatch(/^Certificat-VELDOR-CERT-SLV-MODULE1-\d{4}\.pdf$/);
      const reference = /CERT-SLV-MODULE1-\d{4}/.exec(certificate.fileName)?.[0] ?? '';
      const text = flat(certificate.text);
      expect(text).toContain('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
      expect(text).toContain('Mireille');
      expect(text).toContain(`« ${MODULE1} »`);
      expect(text).toContain('avec la note vérifiée de 16/20 (seuil requis : 14/20).');
      expect(text).toContain(`Réf. : ${reference}`);
      expect(text).toContain(`${MODULE1} — Note 16/20`);
      expect(text).toContain('POUR VELDOR');
      expect(certificate.pages).toBe(1);
      // Logo, signature and stamp.
      expect(certificate.images.length).toBeGreaterThanOrEqual(3);
      await viewer.status().filter({ hasText: /^Fichier « .+\.pdf » téléchargé\.$/ }).waitFor();

      await printedCertificate(page, 'certificat-impression-portrait', /avec la note vérifiée de 16\/20\.$/);

      await viewer.orientation('Paysage');
      await page.screenshot({ path: `${RESULTS}certificat-visionneuse-paysage.png` });
      const landscape = await savedPdf(viewer, 'certificat-paysage');
      expect(landscape.pages).toBe(1);
      await printedCertificate(page, 'certificat-impression-paysage', /avec la note vérifiée de 16\/20\.$/);
      await viewer.close();

      // The question paper keeps one page in landscape in the viewer; the answer key is open now.
      await training.button(MODULE1, 'Sujet PDF').click();
      const paper = await ViewerPage.waitFor(page, `Sujet d'évaluation officielle — ${MODULE1}`);
      await paper.orientation('Paysage');
      await expect(paper.pageLabel().textContent()).resolves.toBe('Page 1 sur 1');
      const paperPdf = await savedPdf(paper, 'sujet-paysage');
      expect(paperPdf.fileName).toBe('sujet-module1-slv.pdf');
      expect(flat(paperPdf.text)).toContain('Question 5/5 — ');
      await paper.close();
      await training.button(MODULE1, 'Corrigé PDF').click();
      const key = await ViewerPage.waitFor(page, `Corrigé officiel d'évaluation — ${MODULE1}`);
      // The orientation chosen for the paper is kept for the key.
      await expect(
        key.dialog().getByRole('radio', { name: 'Paysage' }).getAttribute('aria-checked'),
      ).resolves.toBe('true');
      await expect(page.locator('.a4-sheet').textContent()).resolves.toContain('Note validée : 16/20');
      await key.close();

      // The other four modules, then the diploma.
      for (const name of MODULES.slice(1)) {
        await training.answer(name, RIGHT);
        await training.correct();
        await training.info().filter({ hasText: `Évaluation réussie pour « ${name} » : 20/20` }).waitFor();
      }
      await training.diplomaCard().waitFor();
      await expect(training.progress().textContent()).resolves.toContain('Progression : 5 module(s) réussi(s) sur 5');
      await page.screenshot({ path: `${RESULTS}formation-diplome.png`, fullPage: true });
      await training.diplomaCard().getByRole('button', { name: 'Ouvrir le diplôme officiel VELDOR' }).click();
      const diploma = await ViewerPage.waitFor(page, 'DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION');
      await page.screenshot({ path: `${RESULTS}diplome-visionneuse.png` });
      const diplomaPdf = await savedPdf(diploma, 'diplome-portrait');
      expect(diplomaPdf.fileName).toMatch(/^Diplome-VELDOR-DIPL-SLV-\d{4}\.pdf$/);
      expect(flat(diplomaPdf.text)).toContain("l'application métier VELDOR Solvane Pro (v2.1.0).");
      expect(diplomaPdf.pages).toBe(1);
      await printedCertificate(page, 'diplome-impression-portrait', /\(v2\.1\.0\)\.$/);
      await diploma.orientation('Paysage');
      expect((await savedPdf(diploma, 'diplome-paysage')).pages).toBe(1);
      await diploma.close();

      // Practice switches training mode on and opens the module.
      await training.button(MODULE1, "S'entraîner en mode formation").click();
      await page.getByText('Mode formation — Données fictives isolées').waitFor();
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  }, 180_000);
});

describe('help and about', () => {
  it('shows the module steps, and the guide flows over several pages as a PDF', async () => {
    const { page, errors, close } = await ownerOnDashboard({ server, browser }, undefined, { acceptDownloads: true });
    try {
      const help = await HelpPage.open(page);
      await expect(help.tab('Prise en main').getAttribute('aria-selected')).resolves.toBe('true');
      await expect(help.panel().textContent()).resolves.toContain('1. Travail 100 % hors ligne et données locales');
      await help.panel().getByRole('button', { name: 'Ouvrir Mises à jour & Nouveautés' }).waitFor();
      await help.tab('Caisse Quartier').click();
      const steps = help.panel().getByRole('listitem');
      await expect(steps.count()).resolves.toBe(4);
      await expect(help.panel().textContent()).resolves.toContain('Module : Cotisations Ménages & Caisse du Quartier');

      await help.button('Guide PDF / Imprimer').click();
      const guide = await ViewerPage.waitFor(page, 'Guide d\'utilisation hors ligne — VELDOR Solvane Pro');
      await guide.orientation('Paysage');
      await expect(guide.pageLabel().textContent()).resolves.toBe('Page 1 sur 1');
      const pdf = await savedPdf(guide, 'guide-paysage');
      expect(pdf.fileName).toBe('Guide-Aide-slv.pdf');
      expect(pdf.pages).toBeGreaterThan(1);
      expect(flat(pdf.text)).toContain('Module : Cotisations Ménages & Caisse du Quartier');
      await guide.close();

      await help.panel().getByRole('button', { name: 'Ouvrir Cotisations Ménages & Caisse du Quartier' }).click();
      await page.getByRole('heading', { level: 1, name: 'Cotisations Ménages & Caisse du Quartier' }).waitFor();

      const about = await AboutPage.open(page);
      await page.getByText('Version publique 2.1.0', { exact: true }).waitFor();
      await about.updatesButton().click();
      await page.getByRole('heading', { level: 1, name: 'Mises à jour & Nouveautés' }).waitFor();
      expect(errors, errors.join('\n')).toEqual([]);
    } finally {
      await close();
    }
  }, 90_000);
});

describe('learning screens', () => {
  const SIZES = [
    { name: '1280', width: 1280, height: 800 },
    { name: '390', width: 390, height: 844 },
  ];
  it.each(['clair', 'sombre'] as const)('draws the three screens without overflow in the %s theme', async (theme) => {
    for (const size of SIZES) {
      const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: size.width, height: size.height } });
      const shoot = async (name: string) => {
        await settled(page);
        expect(await new AppChrome(page).overflowsHorizontally(), `${name} déborde`).toBe(false);
        await page.screenshot({ path: `${RESULTS}${name}-${size.name}-${theme}.png`, fullPage: true });
      };
      try {
        await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
        const setup = await SetupPage.open(page, server.url);
        await setup.createOwner({ identifiant: 'Mireille', pin: '123456' });
        await DashboardPage.waitFor(page);
        const training = await TrainingPage.open(page);
        await training.answer(MODULE1, FOUR_RIGHT);
        await shoot('formation-evaluation');
        await training.correct();
        await training.info().waitFor();
        await shoot('formation');
        await training.button(MODULE1, 'Certificat officiel').click();
        const viewer = await ViewerPage.waitFor(page, 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
        await page.getByRole('img', { name: 'Cachet' }).waitFor();
        await settled(page);
        await page.screenshot({ path: `${RESULTS}certificat-visionneuse-${size.name}-${theme}.png` });
        await viewer.close();
        await HelpPage.open(page);
        await shoot('aide');
        await AboutPage.open(page);
        await shoot('apropos');
        expect(errors, errors.join('\n')).toEqual([]);
      } finally {
        await close();
      }
    }
  }, 180_000);
});
