// Every screen, dialog, drawer and document the owner reaches with the
// example records loaded, on a phone and on a desktop window: measured for
// what looks broken (see support/layout_checks), checked by axe-core in both
// themes (see support/accessibility), and photographed in both themes under
// build/layout/ for a person to look at.
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Browser, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { LockPage } from './pages/lock';
import { SetupPage } from './pages/setup';
import { accessibilityFaults } from './support/accessibility';
import { openWatchedPage } from './support/browser';
import { startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { layoutFaults, pdfFaults } from './support/layout_checks';
import { settled } from './support/settled';
import type { StaticServer } from './support/server';

const SHOTS = fileURLToPath(new URL('../build/layout/', import.meta.url));

const SIZES = [
  { name: 'telephone', viewport: { width: 390, height: 844 }, phone: true },
  { name: 'bureau', viewport: { width: 1280, height: 800 }, phone: false },
] as const;

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  mkdirSync(SHOTS, { recursive: true });
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

/** Measures the screen as it stands, checks its accessibility and photographs it, in both themes. */
function inspector(page: Page, size: string) {
  const faults: string[] = [];
  const inspect = async (name: string) => {
    await settled(page);
    for (const fault of await layoutFaults(page)) faults.push(`${name} : ${fault}`);
    // With a dialog open, the window as it is seen: fixed layers stay where they are.
    const dialogOpen = await page.locator('[role="dialog"]:visible').count() > 0;
    for (const theme of ['clair', 'sombre']) {
      await page.evaluate((t) => {
        document.documentElement.dataset.theme = t;
        document.documentElement.style.colorScheme = t === 'sombre' ? 'dark' : 'light';
      }, theme);
      await settled(page);
      for (const fault of await accessibilityFaults(page)) faults.push(`${name} (${theme}) : ${fault}`);
      await page.screenshot({ path: `${SHOTS}${name}-${size}-${theme}.png`, fullPage: !dialogOpen });
    }
    await page.evaluate(() => {
      document.documentElement.dataset.theme = 'clair';
      document.documentElement.style.colorScheme = 'light';
    });
  };
  return { faults, inspect };
}

describe.each(SIZES)('layout on the $name', (size) => {
  it('every screen of the owner fits and reads', { timeout: 600_000 }, async () => {
    const { page, errors, close } = await openWatchedPage(browser, {
      viewport: size.viewport,
      ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
    });
    const { faults, inspect } = inspector(page, size.name);
    const chrome = new AppChrome(page);
    const button = (name: string | RegExp, within: Locator | Page = page) =>
      within.getByRole('button', { name, exact: typeof name === 'string' }).first();
    const dialog = (name: string | RegExp) => page.getByRole('dialog', { name });

    /** Opens a screen of the tools menu: the sidebar on a desktop, the "Plus" drawer on a phone. */
    const openTool = async (desktop: string, phone: string) => {
      // A text box focused last would count as an open on-screen keyboard, which hides the bottom bar.
      await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
      if (size.viewport.width < 1024) {
        // The header's menu below 1024 px: the bottom bar shows on the dashboard and module lists only.
        await chrome.headerButton('Menu principal').click();
        await button(phone, chrome.drawer('Menu principal')).click();
      } else if (desktop === 'Paramètres') {
        await chrome.headerButton('Paramètres').click();
      } else {
        await button(desktop, chrome.sidebar()).click();
      }
    };
    const viewer = async (name: string, open: Locator) => {
      await open.click();
      await page.locator('.a4-sheet').first().waitFor();
      await inspect(name);
      // The desktop run also writes each document out as a PDF and reads its pages back.
      if (!size.phone) for (const fault of await pdfFaults(page, name)) faults.push(`${name}.pdf : ${fault}`);
      await page.keyboard.press('Escape');
      await page.locator('.a4-sheet').first().waitFor({ state: 'detached' });
    };

    try {
      const setup = await SetupPage.open(page, server.url);
      await inspect('installation-etape1');
      // A PIN refused from step 2 sends the owner back to it; once mended, step 2 is clean.
      await setup.pin().fill('12');
      await setup.next();
      await setup.submit();
      await setup.error().filter({ hasText: /6 chiffres/ }).waitFor();
      await inspect('installation-erreur');
      await setup.identifiant().fill('Mireille');
      await setup.pin().fill('123456');
      await setup.next();
      await inspect('installation-etape2');
      expect(await setup.error().textContent()).toBe('');
      await setup.submit();

      const dashboard = await DashboardPage.waitFor(page);
      await dashboard.examplesButton().click();
      await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
      await inspect('accueil');
      await viewer('accueil-synthese', button(/synthèse/i));

      if (size.phone) {
        await button('Plus', chrome.bottomBar()).click();
        await inspect('menu-plus');
        await button('Fermer', chrome.drawer('Menu Plus')).click();
      }
      if (size.viewport.width < 1024) {
        await chrome.headerButton('Menu principal').click();
        await chrome.drawer('Menu principal').waitFor();
        await inspect('menu-principal');
        await button('Fermer', chrome.drawer('Menu principal')).click();
        await chrome.drawer('Menu principal').waitFor({ state: 'detached' });
      } else {
        // From 1024 px the sidebar takes the drawer's place: the header has no such button.
        expect(await chrome.headerButton('Menu principal').count()).toBe(0);
        await chrome.sidebar().waitFor();
      }

      for (let index = 0; index < 5; index += 1) {
        const name = `module${index + 1}`;
        await openTool('Accueil', 'Tableau de bord');
        await DashboardPage.waitFor(page);
        await dashboard.moduleButtons().nth(index).click();
        await page.locator('.module-page .page-subtitle').waitFor();
        await inspect(`${name}-liste`);

        if (size.phone) {
          await button(/^Outils/).click();
          await inspect(`${name}-outils`);
          await button(/^Outils/).click();
          await button(/^Actions pour /).click();
          await inspect(`${name}-actions`);
          await button('Fermer', page.getByRole('dialog', { name: /^Actions — / })).click();
          await page.getByRole('dialog', { name: /^Actions — / }).waitFor({ state: 'detached' });
          await viewer(`${name}-pdf-liste`, button('PDF'));
          await button(/^Outils/).click();
          await viewer(`${name}-pdf-vierge`, button('Fiche vierge papier'));
        } else {
          await page.locator('.ws-table tbody input[type="checkbox"]').first().check();
          await inspect(`${name}-selection`);
          await page.locator('.ws-table tbody input[type="checkbox"]').first().uncheck();
          await button(/^Alignement/).click();
          await inspect(`${name}-alignement`);
          await button(/^Alignement/).click();
          await viewer(`${name}-pdf-liste`, button('PDF / Imprimer la liste'));
          await viewer(`${name}-pdf-vierge`, button('Fiche vierge papier'));
        }

        // Detail card, its document and its deletion dialog.
        if (size.phone) await page.locator('.ws-table--phone tbody td').first().click();
        else await button('Ouvrir', page.locator('.ws-table tbody')).click();
        await page.locator('.ws-detail').waitFor();
        await inspect(`${name}-fiche`);
        await viewer(`${name}-pdf-fiche`, button('Aperçu & PDF A4', page.locator('.ws-detail')));
        await button('Supprimer', page.locator('.ws-detail')).click();
        await dialog('Confirmer la suppression').waitFor();
        await inspect(`${name}-suppression`);
        await button('Annuler', dialog('Confirmer la suppression')).click();

        // The form, its calendar and quick creation, then the unsaved-changes guard.
        await button('Modifier', page.locator('.ws-detail')).click();
        await page.locator('.ws-form').waitFor();
        await inspect(`${name}-formulaire`);
        // Every module has a date field, with its calendar.
        await button(/^Ouvrir le calendrier pour /).click();
        await page.locator('.ws-calendar').waitFor();
        await inspect(`${name}-calendrier`);
        await page.keyboard.press('Escape');
        await page.locator('.ws-calendar').waitFor({ state: 'detached' });
        // No field of the catalogue points at another module's table, so there is
        // no quick creation to look at; one added later must be inspected here.
        expect(await button(/^Créer rapidement : /).count()).toBe(0);
        await page.locator('.ws-form input[type="text"]').first().fill('Modification en cours');
        await button('Annuler', page.locator('.ws-context')).click();
        await dialog('Modifications non enregistrées').waitFor();
        await inspect(`${name}-garde`);
        await button('Abandonner', dialog('Modifications non enregistrées')).click();

        if (index === 4) {
          // A saved change: its message shows on the list it returns to, and stays there.
          if (size.phone) await page.locator('.ws-table--phone tbody td').first().click();
          else await button('Ouvrir', page.locator('.ws-table tbody')).click();
          await button('Modifier', page.locator('.ws-detail')).click();
          await page.locator('.ws-form input[type="text"]').first().fill('COT-2026-0869');
          await page.locator('.ws-form button[type="submit"]').click();
          await page.locator('.ws-info').filter({ hasText: 'Modifications enregistrées.' }).waitFor();
          await inspect(`${name}-enregistre`);
          if (size.phone) await page.locator('.ws-table--phone tbody td').first().click();
          else await button('Ouvrir', page.locator('.ws-table tbody')).click();
          await page.locator('.ws-detail').waitFor();
          expect(await page.locator('.ws-info').count(), 'le message suit dans la fiche').toBe(0);
          await button('Fermer', page.locator('.ws-context')).click();
        }
      }

      await openTool('Audit', 'Journal SHA-256');
      await page.locator('.journal-table').waitFor();
      await inspect('journal');
      await viewer('journal-pdf', button('Aperçu & PDF A4'));

      await openTool('Équipe', 'Équipe & Wi-Fi');
      await page.getByRole('heading', { name: /Partage Wi-Fi local/ }).waitFor();
      await inspect('equipe');
      await viewer('equipe-pdf', button('Aperçu & PDF A4'));

      await openTool('Mises à jour', 'Mises à jour & Nouveautés');
      await page.waitForLoadState('networkidle');
      await inspect('mises-a-jour');

      await openTool('Paramètres', 'Paramètres');
      await page.getByLabel('Entreprise *', { exact: true }).waitFor();
      await inspect('parametres');
      await button('Exporter sauvegarde AES-256-GCM').click();
      await dialog('Sauvegarde chiffrée AES-256-GCM').waitFor();
      await inspect('parametres-sauvegarde');
      await button('Annuler', dialog('Sauvegarde chiffrée AES-256-GCM')).click();

      await chrome.lock();
      await LockPage.waitFor(page);
      await inspect('verrouillage');

      expect(errors, errors.join('\n')).toEqual([]);
      expect(faults, faults.join('\n')).toEqual([]);
    } finally {
      // The list of faults beside the pictures, also when a step above failed.
      writeFileSync(`${SHOTS}defauts-${size.name}.txt`, faults.join('\n') + '\n');
      await close();
    }
  });
});
