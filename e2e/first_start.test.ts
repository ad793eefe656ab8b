// The president's first morning: set-up, dashboard, examples, lock, unlock,
// reload, a new window, and the journal that recorded it all.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { LockPage } from './pages/lock';
import { SetupPage } from './pages/setup';
import { openWatchedPage, type WatchedPage } from './support/browser';
import { startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import type { StaticServer } from './support/server';

let server: StaticServer;
let browser: Browser;
let first: WatchedPage;
let page: Page;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
  first = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 } });
  page = first.page;
});

afterAll(async () => {
  await first?.close();
  await stopBuiltFrontEnd({ server, browser });
});

// One story, told in order: each step starts where the previous one ended.
describe.sequential('first start on a principal device', () => {
  it('shows the owner set-up on an empty device', async () => {
    const setup = await SetupPage.open(page, server.url);
    await expect(page.title()).resolves.toBe('VELDOR Solvane Pro — Application hors ligne VELDOR');
    await expect(setup.identifiant().inputValue()).resolves.toBe('proprietaire');
    await expect(setup.country().inputValue()).resolves.toBe('CG');
    await expect(setup.country().locator('option:checked').textContent()).resolves.toBe(
      'République du Congo (+242 — FCFA)',
    );
  });

  it('refuses an empty identifiant, then a short PIN, and keeps digits only', async () => {
    const setup = new SetupPage(page);
    await setup.identifiant().fill('   ');
    await setup.submit();
    await expect(setup.error().textContent()).resolves.toBe("L'identifiant Propriétaire est obligatoire.");

    await setup.identifiant().fill('  Mireille  ');
    await setup.pin().pressSequentially('12a3b4');
    await expect(setup.pin().inputValue()).resolves.toBe('1234');
    await setup.submit();
    await expect(setup.error().textContent()).resolves.toBe('Le code PIN doit comporter exactement 6 chiffres.');

    await setup.pin().fill('1234567');
    await expect(setup.pin().inputValue()).resolves.toBe('123456');
  });

  it('keeps the typed fields and the step across a reload, never the PIN', async () => {
    const setup = new SetupPage(page);
    await setup.next();
    await setup.city().fill('Kinshasa');
    await page.reload();
    await setup.city().waitFor();
    await expect(setup.city().inputValue()).resolves.toBe('Kinshasa');
    const draft = await page.evaluate(() => localStorage.getItem('veldor-assistant-draft-v1') ?? '');
    expect(JSON.parse(draft)).toEqual({
      etape: 2,
      identifiant: '  Mireille  ',
      nomOrganisme: '',
      paysCode: 'CG',
      villeSignature: 'Kinshasa',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
    });
    expect(draft).not.toContain('123456');
    await setup.city().fill('');
    await setup.previous();
    await expect(setup.identifiant().inputValue()).resolves.toBe('  Mireille  ');
    await expect(setup.pin().inputValue()).resolves.toBe('');
    await setup.pin().fill('123456');
  });

  it('creates the owner from step 1 and opens an empty dashboard', async () => {
    await new SetupPage(page).submit();
    const dashboard = await DashboardPage.waitFor(page);
    await expect(dashboard.heading().textContent()).resolves.toBe('Tableau de bord — Mon Entreprise');
    await expect(dashboard.figure('Total enregistrements')).resolves.toBe('0');
    await expect(dashboard.figure('Modules intégrés')).resolves.toBe('5');
    await expect(dashboard.figure('ID court appareil')).resolves.toMatch(/^SLV-[0-9A-F]{8}$/);
    await expect(dashboard.badges()).resolves.toEqual(['0', '0', '0', '0', '0']);
    await expect(page.getByText('Mireille (Propriétaire)').count()).resolves.toBeGreaterThan(0);
    await expect(page.evaluate(() => localStorage.getItem('veldor-assistant-draft-v1'))).resolves.toBeNull();
  });

  it('loads the examples of the five modules', async () => {
    const dashboard = new DashboardPage(page);
    await dashboard.examplesButton().click();
    await page.getByRole('definition').filter({ hasText: /^15$/ }).waitFor();
    await expect(dashboard.figure('Total enregistrements')).resolves.toBe('15');
    await expect(dashboard.badges()).resolves.toEqual(['3', '3', '3', '3', '3']);
    await expect(dashboard.examplesButton().count()).resolves.toBe(0);
  });

  it('switches to the dark theme', async () => {
    const chrome = new AppChrome(page);
    await chrome.toggleTheme();
    await expect(chrome.theme()).resolves.toBe('sombre');
  });

  it('locks by hand', async () => {
    await new AppChrome(page).lock();
    const lock = await LockPage.waitFor(page);
    await expect(lock.reason().textContent()).resolves.toBe('Session verrouillée manuellement.');
    // One active account: a text field holding its identifiant, trimmed, capital kept.
    await expect(lock.account().evaluate((e) => e.tagName)).resolves.toBe('INPUT');
    await expect(lock.account().inputValue()).resolves.toBe('Mireille');
    await expect(lock.status().textContent()).resolves.toBe('Saisissez vos 6 chiffres');
  });

  it('refuses a wrong PIN with the red state, and clears it at the next digit', async () => {
    const lock = new LockPage(page);
    await lock.typeOnKeypad('12345');
    await expect(lock.status().textContent()).resolves.toBe('Saisie en cours : 5 / 6 chiffres');
    await expect(lock.key('OK').isDisabled()).resolves.toBe(true);
    await lock.pin().press('Enter');
    await expect(lock.message().textContent()).resolves.toBe('Saisissez votre code PIN personnel à 6 chiffres.');
    await expect(lock.pinIsRed()).resolves.toBe(false);

    await lock.typeOnKeypad('9');
    await lock.key('OK').click();
    await lock.message().filter({ hasText: 'Code PIN incorrect. Veuillez réessayer.' }).waitFor();
    await expect(lock.pinIsRed()).resolves.toBe(true);
    await expect(lock.dots()).resolves.toEqual({ filled: 0, error: true });
    await expect(lock.pin().inputValue()).resolves.toBe('');
    await expect(lock.status().textContent()).resolves.toBe('Code PIN erroné — saisissez vos 6 chiffres');

    await lock.typeOnKeypad('1');
    await expect(lock.pinIsRed()).resolves.toBe(false);
    await expect(lock.message().textContent()).resolves.toBe('');
    await expect(lock.dots()).resolves.toEqual({ filled: 1, error: false });
    await lock.key('Effacer le dernier chiffre').click();
    await expect(lock.dots()).resolves.toEqual({ filled: 0, error: false });
  });

  it('unlocks with the right PIN typed for the identifiant in lower case', async () => {
    const lock = new LockPage(page);
    await lock.account().fill('mireille');
    await lock.typeOnKeypad('123456');
    await expect(lock.status().textContent()).resolves.toBe('6 / 6 chiffres saisis — prêt à déverrouiller');
    await lock.key('OK').click();
    const dashboard = await DashboardPage.waitFor(page);
    await expect(dashboard.figure('Total enregistrements')).resolves.toBe('15');
  });

  it('keeps the session and the theme across a reload', async () => {
    await page.reload();
    const dashboard = await DashboardPage.waitFor(page);
    await expect(dashboard.badges()).resolves.toEqual(['3', '3', '3', '3', '3']);
    await expect(new AppChrome(page).theme()).resolves.toBe('sombre');
  });

  it('shows the lock screen in a new window, with the theme kept', async () => {
    // A new context with the stored data of the first one: what closing and reopening the window leaves.
    const state = await page.context().storageState({ indexedDB: true });
    const second = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 }, storageState: state });
    try {
      await second.page.goto(new URL('index.html', server.url).href);
      const lock = await LockPage.waitFor(second.page);
      await expect(lock.reason().textContent()).resolves.toBe(
        'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
      );
      await expect(new AppChrome(second.page).theme()).resolves.toBe('sombre');
      await lock.signInWithKeyboard('123456');
      const dashboard = await DashboardPage.waitFor(second.page);
      await expect(dashboard.figure('Total enregistrements')).resolves.toBe('15');
      expect(second.errors, second.errors.join('\n')).toEqual([]);
    } finally {
      await second.close();
    }
  });

  it('finds every change in the journal, and the chain intact', async () => {
    await new AppChrome(page).sidebar().getByRole('button', { name: 'Audit' }).click();
    const journal = await JournalPage.waitFor(page);
    const rows = await journal.rows();
    expect(rows.map((r) => [r.utilisateur, r.action, r.cible])).toEqual([
      ['Mireille', 'GENERATION_EXEMPLES', 'tous_modules'],
      ['Mireille', 'INITIALISATION', 'appareil_maitre'],
    ]);
    expect(rows[0]?.horodatage).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    expect(rows[0]?.empreinte).toMatch(/^[0-9a-f]{10}$/);
    await expect(journal.verify()).resolves.toBe('Chaîne SHA-256 intacte (2 entrées).');
    expect(first.errors, first.errors.join('\n')).toEqual([]);
  });
});

export type { BrowserContext };
