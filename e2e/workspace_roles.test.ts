// The module workspace for collaborators signed in on the president's device:
// a reader only reads, an operator adds and edits but never deletes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Account } from '../front/src/accounts/account_store';
import { hash_credential, random_hex } from '../front/src/accounts/credentials';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { LockPage } from './pages/lock';
import { ModulePage } from './pages/module';
import { WorkspacePage } from './pages/module_workspace';
import { SetupPage } from './pages/setup';
import { openWatchedPage, type WatchedPage } from './support/browser';
import { startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const OBJET = 'Cotisation ou dépense';
const LECTEUR = { identifiant: 'awa', nom: 'Awa Mbemba', role: 'lecteur', libelle: 'Lecteur', pin: '314159' };
const OPERATEUR = { identifiant: 'jules', nom: 'Jules Nkounkou', role: 'operateur', libelle: 'Opérateur', pin: '271828' };

let started: Partial<BuiltFrontEnd> = {};
let watched: WatchedPage;
let page: Page;
let ws: WorkspacePage;

// There is no team screen yet to invite collaborators, so each account is
// written into `comptes` as the store keeps it: a random salt, the PIN and
// the initial password hashed by the application's own credential code.
// Signing in then goes through the real lock screen, which checks the PIN.
async function collaborator(who: typeof LECTEUR): Promise<Account> {
  const sel_hex = random_hex(16);
  return {
    id: crypto.randomUUID(),
    identifiant: who.identifiant,
    nom_affiche: who.nom,
    nom_complet: who.nom,
    role: who.role,
    sel_hex,
    pin_hash_hex: await hash_credential(who.pin, sel_hex),
    mot_de_passe_hash_hex: await hash_credential('Bienvenue-2026', sel_hex),
    actif: true,
    premier_acces: false,
    telephone_whatsapp: '+242 06 000 00 00',
    cree_le: new Date().toISOString(),
  };
}

async function addAccounts(accounts: Account[]): Promise<void> {
  await page.evaluate(
    (rows) =>
      new Promise<void>((done, fail) => {
        const open = indexedDB.open('veldor_com_veldor_solvane');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction('comptes', 'readwrite');
          for (const row of rows) tx.objectStore('comptes').add(row);
          tx.oncomplete = () => {
            open.result.close();
            done();
          };
          tx.onerror = () => fail(tx.error);
        };
      }),
    accounts,
  );
}

/** Locks the session and signs `who` in on the lock screen, then opens the cash module. */
async function signInAndOpenCaisse(who: typeof LECTEUR): Promise<void> {
  await new AppChrome(page).lock();
  const lock = await LockPage.waitFor(page);
  await lock.account().selectOption(who.identifiant);
  await lock.signInWithKeyboard(who.pin);
  const dashboard = await DashboardPage.waitFor(page);
  await dashboard.heading().locator('xpath=..').getByText(`${who.nom} (${who.libelle})`).waitFor();
  await dashboard.openModule(CAISSE);
  await ModulePage.waitFor(page, CAISSE);
  await ws.rows().first().waitFor();
}

beforeAll(async () => {
  started = await startBuiltFrontEnd();
  watched = await openWatchedPage(started.browser!, { viewport: { width: 1280, height: 800 } });
  page = watched.page;
  ws = new WorkspacePage(page);
  const setup = await SetupPage.open(page, started.server!.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
  const dashboard = await DashboardPage.waitFor(page);
  await dashboard.examplesButton().click();
  await dashboard.examplesButton().waitFor({ state: 'detached' });
  await addAccounts([await collaborator(LECTEUR), await collaborator(OPERATEUR)]);
});

afterAll(async () => {
  await watched?.close();
  await stopBuiltFrontEnd(started);
});

describe.sequential('module workspace by role', () => {
  it('shows a reader the records without a single write action', async () => {
    await signInAndOpenCaisse(LECTEUR);
    await expect(ws.countLine()).resolves.toBe('3 éléments (exemples) · Lecture seule');
    await expect(ws.rows().count()).resolves.toBe(3);
    // Reading tools are there; writing ones are not.
    await expect(page.getByRole('button', { name: 'CSV', exact: true }).isEnabled()).resolves.toBe(true);
    await expect(ws.add(OBJET).count()).resolves.toBe(0);
    await expect(ws.importCsv().count()).resolves.toBe(0);
    await expect(ws.editButtons().count()).resolves.toBe(0);

    await ws.rows().first().getByRole('checkbox').check();
    await page.locator('.ws-row--selected').waitFor();
    await expect(ws.deleteSelection().count()).resolves.toBe(0);

    await ws.rows().first().getByRole('button', { name: 'Ouvrir' }).click();
    await ws.detailAction('WhatsApp').waitFor();
    await expect(ws.detailAction('Modifier').count()).resolves.toBe(0);
    await expect(ws.detailAction('Supprimer').count()).resolves.toBe(0);
    await new AppChrome(page).back();
    await ws.search(CAISSE).waitFor();
    expect(watched.errors).toEqual([]);
  });

  it('lets an operator add and edit a record, but never delete one', async () => {
    await signInAndOpenCaisse(OPERATEUR);
    await expect(ws.countLine()).resolves.toBe('3 éléments (exemples)');

    await ws.add(OBJET).click();
    await ws.field('Ménage').fill('Famille Nkounkou');
    await ws.field('Date').fill('03/03/2026');
    await ws.field('Objet').selectOption({ index: 1 });
    await ws.field('Mode').selectOption({ index: 1 });
    await ws.field('appelé').fill('2500');
    await ws.field('encaiss').fill('2500');
    await ws.field('Statut').selectOption('À jour (Quittance émise)');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Enregistrement créé avec succès.' }).waitFor();
    await expect(ws.countLine()).resolves.toBe('4 éléments');
    await expect(ws.editButtons().count()).resolves.toBe(4);

    const row = ws.rows().filter({ hasText: 'Famille Nkounkou' });
    await row.getByRole('checkbox').check();
    await page.locator('.ws-row--selected').waitFor();
    await expect(ws.deleteSelection().count()).resolves.toBe(0);

    await row.getByRole('button', { name: 'Ouvrir' }).click();
    await ws.detailAction('Modifier').click();
    await ws.field('Ménage').fill('Famille Nkounkou Sud');
    await ws.submit().click();
    await ws.info().filter({ hasText: 'Modifications enregistrées.' }).waitFor();
    await ws.rows().filter({ hasText: 'Famille Nkounkou Sud' }).getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByText('Version 2', { exact: true }).waitFor();
    await expect(ws.detailAction('Supprimer').count()).resolves.toBe(0);
    expect(watched.errors).toEqual([]);
  });
});
