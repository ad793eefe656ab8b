// The settings' document visuals and orientations, in Chromium: a logo (PNG),
// a signature (JPEG) and a stamp (WebP) imported from files end up as three
// images in a dues receipt's PDF; an unreadable image changes nothing; the
// orientation chosen in the settings is the one the viewer opens with. Then
// the four tabs at a desktop and a phone size, in both themes.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { ModulePage } from './pages/module';
import { WorkspacePage } from './pages/module_workspace';
import { ViewerPage } from './pages/viewer';
import type { WatchedPage } from './support/browser';
import { encodePng } from './support/png';
import { ownerOnDashboard, RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
let started: BuiltFrontEnd;
let watched: WatchedPage;
let page: Page;

beforeAll(async () => {
  started = await startBuiltFrontEnd();
  watched = await ownerOnDashboard(started, 'ASQ Moukondo', { acceptDownloads: true });
  page = watched.page;
});
afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd(started);
});

/** A picture of `width` × `height` in `type`, drawn by the browser itself. */
async function picture(type: 'image/jpeg' | 'image/webp', width: number, height: number, colour: string): Promise<Buffer> {
  const url = await page.evaluate(
    ({ type, width, height, colour }) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const g = canvas.getContext('2d')!;
      g.fillStyle = colour;
      g.fillRect(0, 0, width, height);
      return canvas.toDataURL(type, 0.9);
    },
    { type, width, height, colour },
  );
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}

const message = () => page.locator('.settings-page [role="status"] span');

describe.sequential('document visuals and orientations', () => {
  it('imports a logo, a signature and a stamp; refuses an unreadable image', async () => {
    await page.getByRole('button', { name: 'Paramètres' }).click();
    await page.getByRole('group', { name: 'Rubriques des paramètres' }).getByRole('button', { name: 'Visuels A4' }).click();
    await expect(page.getByRole('heading', { name: 'Identité de votre entreprise et documents A4' }).count()).resolves.toBe(0);

    const logo = encodePng({ width: 120, height: 60, channels: 3, pixels: Buffer.alloc(120 * 60 * 3, 0x40) });
    const files: [string, string, string, Buffer][] = [
      ['Importer mon logo', 'logo.png', 'image/png', logo],
      ['Importer ma signature', 'signature.jpg', 'image/jpeg', await picture('image/jpeg', 160, 60, '#1d3f91')],
      ['Importer mon cachet', 'cachet.webp', 'image/webp', await picture('image/webp', 80, 80, '#b45309')],
    ];
    for (const [label, name, mimeType, buffer] of files) {
      await page.getByLabel(label, { exact: true }).setInputFiles({ name, mimeType, buffer });
      await message().filter({ hasText: 'Visuel importé et activé pour vos documents A4.' }).waitFor();
      await page.getByLabel(label, { exact: true }).evaluate((input) => ((input as HTMLInputElement).value === '' ? true : Promise.reject(new Error('pas vidé'))));
    }
    for (const name of ['Logo importé', 'Signature importée', 'Cachet importé']) await page.getByRole('img', { name }).waitFor();
    for (const box of ['Afficher mon logo sur les PDF', 'Apposer ma signature', 'Apposer mon cachet']) {
      await expect(page.getByLabel(box).isChecked()).resolves.toBe(true);
    }
    // The stamp is kept as the same picture in a format the PDF writer draws.
    await expect(page.getByRole('img', { name: 'Cachet importé' }).getAttribute('src')).resolves.toMatch(/^data:image\/png;base64,/);

    const logoBefore = await page.getByRole('img', { name: 'Logo importé' }).getAttribute('src');
    await page.getByLabel('Importer mon logo', { exact: true }).setInputFiles({ name: 'faux.png', mimeType: 'image/png', buffer: Buffer.from('pas une image') });
    await message().filter({ hasText: 'Impossible de charger ce fichier image.' }).waitFor();
    await expect(page.getByRole('img', { name: 'Logo importé' }).getAttribute('src')).resolves.toBe(logoBefore);
  });

  it('keeps the orientation chosen in the settings for the viewer', async () => {
    await page.getByRole('group', { name: 'Rubriques des paramètres' }).getByRole('button', { name: 'Orientation' }).click();
    await page.getByRole('group', { name: 'Fiches individuelles' }).getByRole('radio', { name: 'Paysage' }).click();
    await message().filter({ hasText: 'Orientation des fiches individuelles enregistrée : Paysage.' }).waitFor();

    await new AppChrome(page).sidebar().getByRole('button', { name: CAISSE }).click();
    await ModulePage.waitFor(page, CAISSE);
    const ws = new WorkspacePage(page);
    await ws.add('Cotisation ou dépense').click();
    await ws.field('Ménage').fill('Famille Loemba');
    await ws.field('Objet').selectOption({ index: 1 });
    await ws.field('Mode').selectOption({ index: 1 });
    await ws.field('appelé').fill('5000');
    await ws.field('encaiss').fill('5000');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Enregistrement créé avec succès.' }).waitFor();
    await ws.rows().first().getByRole('button', { name: 'Ouvrir', exact: true }).click();
    await page.getByRole('button', { name: 'Aperçu & PDF A4' }).click();
    const viewer = await ViewerPage.waitFor(page, /.+/);
    const orientation = viewer.dialog().getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' });
    await expect(orientation.getByRole('radio', { name: 'Paysage' }).getAttribute('aria-checked')).resolves.toBe('true');

    const download = await viewer.savePdf();
    const path = `${RESULTS}quittance-visuels.pdf`;
    await download.saveAs(path);
    const images = execFileSync('pdfimages', ['-list', path]).toString().trim().split('\n').slice(2);
    expect(images.length).toBeGreaterThanOrEqual(3);
    expect(execFileSync('pdftotext', ['-layout', path, '-']).toString()).toContain('A4 Paysage');
    execFileSync('pdftoppm', ['-png', '-r', '50', '-singlefile', path, `${RESULTS}quittance-visuels`]);
    await viewer.close();
  });

  it('sets the label gap of every form, one set of values per presentation', async () => {
    const ws = new WorkspacePage(page);
    /** The room between a field's label and its box, in the module's record form. */
    const recordFormGap = async () => {
      await new AppChrome(page).sidebar().getByRole('button', { name: CAISSE }).click();
      await ModulePage.waitFor(page, CAISSE);
      await ws.add('Cotisation ou dépense').click();
      const label = page.locator('.ws-field label', { hasText: 'Ménage' }).first();
      const [labelBox, fieldBox] = [await label.boundingBox(), await ws.field('Ménage').boundingBox()];
      return Math.round(fieldBox!.y - (labelBox!.y + labelBox!.height));
    };
    const openDisplay = async () => {
      await page.getByRole('button', { name: 'Paramètres' }).click();
      await page.getByRole('group', { name: 'Rubriques des paramètres' }).getByRole('button', { name: 'Affichage', exact: true }).click();
    };
    const gap = page.getByLabel(/^Écart libellé \(/);
    const stored = (key: string) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null')?.espacementLibellePx, key);

    await openDisplay();
    await gap.fill('14');
    await page.getByText('Écart libellé (14 px)', { exact: true }).waitFor();
    expect(await recordFormGap()).toBe(14);

    // Crossing to the phone presentation with the screen open: the sliders show and save the phone's values.
    await openDisplay();
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByText('Écart libellé (2 dp)', { exact: true }).waitFor();
    await expect(gap.inputValue()).resolves.toBe('2');
    await gap.fill('5');
    await page.getByText('Écart libellé (5 dp)', { exact: true }).waitFor();
    await expect(stored('veldor-form-affichage-android')).resolves.toBe(5);
    await expect(stored('veldor-form-affichage')).resolves.toBe(14);
    // And back: the desktop's values again, untouched.
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.getByText('Écart libellé (14 px)', { exact: true }).waitFor();
    await expect(gap.inputValue()).resolves.toBe('14');
    await expect(stored('veldor-form-affichage-android')).resolves.toBe(5);
  });

  it('shows its four tabs finished at a desktop and a phone size, in both themes', async () => {
    await page.getByRole('button', { name: 'Paramètres' }).click();
    await page.getByRole('heading', { name: 'Orientation par défaut des impressions et exports PDF' }).waitFor();
    for (const theme of ['clair', 'sombre']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      for (const [width, height] of [[1280, 800], [390, 844]] as const) {
        await page.setViewportSize({ width, height });
        await expect.poll(() => new AppChrome(page).overflowsHorizontally()).toBe(false);
        await page.screenshot({ path: `${RESULTS}parametres-${theme}-${width}.png`, fullPage: true });
      }
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.evaluate(() => (document.documentElement.dataset.theme = 'clair'));
  });
});
