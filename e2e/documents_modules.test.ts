// Module documents rendered to PDF in Chromium by the application's PDF path,
// then read back with poppler: texts, amounts, footers and page images.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { serveHarness, type HarnessServer } from './support/harness';

const ENTRY = fileURLToPath(new URL('./support/documents_entry.ts', import.meta.url));
const RESULTS = fileURLToPath(new URL('./results/', import.meta.url));

let server: HarnessServer;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  mkdirSync(RESULTS, { recursive: true });
  server = await serveHarness(ENTRY);
  browser = await launchBrowser();
  page = await browser.newPage();
  await page.goto(server.page);
  await page.waitForSelector('html[data-pret="oui"]');
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function pdfText(name: string, args: unknown[]): Promise<string> {
  const base64 = await page.evaluate(
    (a) => (globalThis as unknown as { harness: { module_pdf(...x: unknown[]): Promise<string> } }).harness.module_pdf(...a),
    args,
  );
  const file = `${RESULTS}${name}.pdf`;
  writeFileSync(file, Buffer.from(base64, 'base64'));
  execFileSync('pdftoppm', ['-png', '-r', '60', file, `${RESULTS}${name}`]);
  return execFileSync('pdftotext', ['-layout', file, '-']).toString();
}

describe('module documents as PDF', () => {
  it('writes out the amount paid on a module 5 card', async () => {
    const text = await pdfText('module5-fiche', ['module5', 'fiche', 'portrait', 1, { montant_verse: 15000 }]);
    expect(text).toContain('Arrêté le présent document à la somme de :');
    expect(text).toMatch(/quinze mille/i);
    expect(text).toContain('15 000');
    expect(text).toContain('A4 Portrait · Page 1 sur 1');
    expect(text).toContain('Fait à Brazzaville, le 20/11/2026');
  });

  it('lists module 2 in landscape with 8 columns and its totals', async () => {
    const text = await pdfText('module2-liste-paysage', ['module2', 'liste', 'landscape', 3]);
    expect(text).toContain('Nature des travaux');
    expect(text).toContain('TOTAL (3)');
    expect(text).toContain('A4 Paysage · Page 1 sur 1');
  });

  it('draws a portrait blank form with 12 numbered rows', async () => {
    const text = await pdfText('module1-vierge-portrait', ['module1', 'vierge', 'portrait', 0]);
    expect(text).toContain('FICHE DE SAISIE VIERGE');
    expect(text).toContain('Réf. app');
    expect(text).toMatch(/\n\s*12\s/);
    expect(text).not.toContain('Signature et cachet');
  });

  it('puts a 60-row portrait list on several pages with numbered footers', async () => {
    const text = await pdfText('module2-liste-longue', ['module2', 'liste', 'portrait', 60]);
    const pages = Number(/A4 Portrait · Page 1 sur (\d+)/.exec(text)?.[1]);
    expect(pages).toBeGreaterThanOrEqual(2);
    expect(text).toContain(`A4 Portrait · Page ${pages} sur ${pages}`);
    expect(text).toContain('TOTAL (60)');
  });

  it.each([
    ['module1', 'landscape', 'N° parcelle / carte'],
    ['module2', 'portrait', 'Réf. journée'],
    ['module5', 'portrait', 'N° reçu / pièce'],
  ] as const)('never leaves the signature of a %s %s list alone on its page', async (moduleId, orientation, firstHeader) => {
    // Whatever the length, the page that holds the signature also holds the
    // table's end, under the table's header as every page with rows.
    for (let count = 10; count <= 22; count += 1) {
      const text = await pdfText(`${moduleId}-liste-signature`, [moduleId, 'liste', orientation, count]);
      const pages = text.split('\f').filter((p) => p.trim() !== '');
      const signed = pages.find((p) => p.includes('Fait à Brazzaville'));
      expect(signed, `${count} lignes`).toContain(`TOTAL (${count})`);
      expect(signed, `${count} lignes : en-tête du tableau`).toContain(firstHeader);
    }
  });

  it('keeps the five columns of a journal of "<table>:<id>" targets on a landscape page', async () => {
    const base64 = await page.evaluate(
      () => (globalThis as unknown as { harness: { journal_pdf(n: number, o: string): Promise<string> } }).harness.journal_pdf(12, 'landscape'),
    );
    const file = `${RESULTS}journal-cibles.pdf`;
    writeFileSync(file, Buffer.from(base64, 'base64'));
    execFileSync('pdftoppm', ['-png', '-r', '60', file, `${RESULTS}journal-cibles`]);
    const xml = execFileSync('pdftotext', ['-bbox', file, '-']).toString();
    const width = Number(/<page width="([\d.]+)"/.exec(xml)?.[1]);
    const words = [...xml.matchAll(/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)<\/word>/g)];
    for (const [, xMin, xMax, word] of words) {
      expect(Number(xMin), word).toBeGreaterThanOrEqual(0);
      expect(Number(xMax), word).toBeLessThanOrEqual(width - 20);
    }
    const text = execFileSync('pdftotext', ['-layout', file, '-']).toString();
    for (const header of ['Horodatage', 'Utilisateur', 'Action', 'Cible', 'Empreinte']) expect(text).toContain(header);
  });

  it('leaves 9 mm to write in each row of a blank form', async () => {
    await pdfText('module2-vierge-paysage', ['module2', 'vierge', 'landscape', 0]);
    const xml = execFileSync('pdftotext', ['-bbox', `${RESULTS}module2-vierge-paysage.pdf`, '-']).toString();
    const tops = [...xml.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>(\d{1,2})<\/word>/g)]
      .filter((m) => Number(m[1]) < 80)
      .map((m) => Number(m[2]));
    expect(tops).toHaveLength(10);
    for (let i = 1; i < tops.length; i += 1) expect((tops[i]! - tops[i - 1]!) * (25.4 / 72)).toBeGreaterThanOrEqual(8.9);
  });
});
