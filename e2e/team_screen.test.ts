// The team screen in Chromium: the owner creates collaborators and hands out
// invitations, checks a code, revokes and reactivates; in a plain browser the
// server button only explains itself. Then the screen at a desktop and a
// phone size in both themes, sharing on, for a person to look at.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AppChrome } from './pages/app';
import { DashboardPage } from './pages/dashboard';
import { JournalPage } from './pages/journal';
import { SetupPage } from './pages/setup';
import { TeamPage } from './pages/team';
import { openWatchedPage } from './support/browser';
import { FAKE_URL_BASE, installFakeTeamHost } from './support/fake_team_host';
import { ownerOnDashboard, RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd, type BuiltFrontEnd } from './support/front_end';
import { settled } from './support/settled';

let started: BuiltFrontEnd;

beforeAll(async () => {
  started = await startBuiltFrontEnd();
});
afterAll(() => stopBuiltFrontEnd(started));

const INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";

describe('team screen in a browser', () => {
  it('creates collaborators with their invitation, checks a code, revokes and reactivates', async () => {
    const watched = await ownerOnDashboard(started, 'ASQ Moukondo');
    const { page } = watched;
    try {
      await new AppChrome(page).sidebar().getByRole('button', { name: 'Équipe', exact: true }).click();
      const team = await TeamPage.waitFor(page);
      await expect(page.getByRole('heading', { level: 1 }).allTextContents()).resolves.toEqual(['Équipe & Wi-Fi local']);
      await expect(team.badge().textContent()).resolves.toBe('Serveur Wi-Fi arrêté');
      await expect(team.field('N° WhatsApp').inputValue()).resolves.toBe('+242 ');

      await team.mainButton().click();
      await team.message().filter({ hasText: /^Le serveur Wi-Fi local intégré s'exécute nativement/ }).waitFor();

      await team.create({ nom: 'Awa Diallo', identifiant: 'Awa', pin: '12345', motDePasse: 'secret1' });
      await team.message().filter({ hasText: INCOMPLETE }).waitFor();

      await team.create({ nom: 'Awa Diallo', identifiant: ' Awa ', pin: '12a3456', motDePasse: 'secret1', wifi: '' });
      await team.message().filter({ hasText: /^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/ }).waitFor();
      const code = await team.code();
      const link = await team.link();
      expect(link).toBe(`${new URL(started.server.url).origin}/rejoindre-equipe?invite=${code}`);
      await expect(team.qr().getAttribute('alt')).resolves.toBe(`QR Code invitation ${code}`);
      const qrBox = await team.qr().boundingBox();
      expect([qrBox?.width, qrBox?.height]).toEqual([176, 176]);
      await expect(team.invitation().getByText('Scanner pour rejoindre').count()).resolves.toBe(1);
      const message = (await team.invitationMessage().textContent()) ?? '';
      expect(message.split('\n')).toHaveLength(18);
      expect(message).toContain("Connectez votre appareil à le réseau Wi-Fi de l'équipe.");
      expect(message).toContain(`\n${link}\nCode d'invitation : *${code}*\n`);
      // Emptied, except the number, the role and the Wi-Fi name.
      await expect(team.field('Nom complet *').inputValue()).resolves.toBe('');
      await expect(team.field('PIN (6 chiffres) *').inputValue()).resolves.toBe('');
      await expect(team.field('N° WhatsApp').inputValue()).resolves.toBe('+242 ');

      await team.create({ nom: 'Autre Awa', identifiant: 'AWA', pin: '654321', motDePasse: 'secret2' });
      await team.message().filter({ hasText: 'Cet identifiant existe déjà sur cet appareil.' }).waitFor();

      await expect(team.accountCells('Mireille')).resolves.toEqual(['Mireille', 'Mireille', 'Propriétaire', '—', 'Actif', 'Maître']);
      await expect(team.accountRow('Mireille').getByRole('button').count()).resolves.toBe(0);
      await expect(team.accountCells('awa')).resolves.toEqual([
        'awa', 'Awa Diallo', 'Opérateur', 'À personnaliser', 'Actif', 'Inviter (15 min)Révoquer',
      ]);

      await team.checkCode(code);
      await team.message().filter({ hasText: `Invitation ${code} vérifiée et validée pour Awa Diallo (awa). Ce collaborateur peut se connecter.` }).waitFor();
      await team.checkCode(code);
      await team.message().filter({ hasText: 'Cette invitation a déjà été utilisée.' }).waitFor();

      await team.accountRow('awa').getByRole('button', { name: 'Inviter (15 min)' }).click();
      await team.message().filter({ hasText: /^Nouvelle invitation 15 minutes générée pour Awa Diallo : code \d{6}\.$/ }).waitFor();

      await team.accountRow('awa').getByRole('button', { name: 'Révoquer' }).click();
      await team.message().filter({ hasText: 'Accès de awa révoqué immédiatement.' }).waitFor();
      await expect(team.accountCells('awa')).resolves.toEqual(['awa', 'Awa Diallo', 'Opérateur', 'À personnaliser', 'Révoqué', 'Réactiver']);
      await team.accountRow('awa').getByRole('button', { name: 'Réactiver' }).click();
      await team.message().filter({ hasText: 'Compte awa réactivé.' }).waitFor();

      // The team report lists the same accounts with the same texts.
      await team.serverSection().getByRole('button', { name: 'Aperçu & PDF A4' }).click();
      const viewer = page.getByRole('dialog').filter({ hasText: "État des accès d'équipe & partage Wi-Fi local" });
      await viewer.getByText('À personnaliser').waitFor();
      await expect(viewer.getByText('Serveur Wi-Fi local arrêté').count()).resolves.toBeGreaterThan(0);
      await page.getByRole('button', { name: 'Fermer le visualiseur documentaire' }).click();
      await viewer.waitFor({ state: 'detached' });

      await new AppChrome(page).sidebar().getByRole('button', { name: 'Audit' }).click();
      const rows = await (await JournalPage.waitFor(page)).rows();
      const actions = rows.map((r) => `${r.utilisateur} ${r.action} ${r.cible}`);
      expect(actions.slice(0, 4)).toEqual([
        'Mireille REACTIVATION_COLLAB awa',
        'Mireille REVOCATION_COLLAB awa',
        `awa INVITATION_VALIDEE ${code}`,
        'Mireille AJOUT_COLLABORATEUR awa',
      ]);
      expect(watched.errors, watched.errors.join('\n')).toEqual([]);
    } catch (failure) {
      await page.screenshot({ path: `${RESULTS}equipe-echec.png`, fullPage: true });
      throw failure;
    } finally {
      await watched.close();
    }
  }, 120_000);
});

/** Puts one set-aside change into the page's store, as the desktop keeps it after a refused write. */
function setAsideOne(): Promise<void> {
  return new Promise((done, fail) => {
    const open = indexedDB.open('veldor_com_veldor_solvane');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('meta', 'readwrite');
      tx.objectStore('meta').put({
        cle: 'mutations_wifi_ecartees',
        valeur: [
          {
            change: {
              op_uuid: 'op-1',
              type: 'upsert',
              table: 'cotisations_caisse_quartier',
              record: { id: 'c0ffee00-1234-4000-8000-000000000000', code_quittance: 'COT-001' },
              utilisateur: 'awa',
            },
            raison: "L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.",
            conflit: false,
            le: new Date().toISOString(),
          },
        ],
      });
      tx.oncomplete = () => done();
      tx.onerror = () => fail(tx.error);
    };
  });
}

const SIZES = [
  { name: '1280', viewport: { width: 1280, height: 800 }, phone: false },
  { name: '390', viewport: { width: 390, height: 844 }, phone: true },
] as const;

describe.each(SIZES)('team screen at $name px', (size) => {
  it.each(['clair', 'sombre'] as const)('looks finished in the %s theme, sharing on', async (theme) => {
    const watched = await openWatchedPage(started.browser, {
      viewport: size.viewport,
      ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
    });
    const { page } = watched;
    try {
      await page.addInitScript(installFakeTeamHost, FAKE_URL_BASE);
      await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
      const setup = await SetupPage.open(page, started.server.url);
      await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
      await DashboardPage.waitFor(page);
      const chrome = new AppChrome(page);
      if (size.phone) {
        await chrome.bottomBar().getByRole('button', { name: 'Plus' }).click();
        await chrome.drawer('Menu Plus').getByRole('button', { name: 'Équipe & Wi-Fi' }).click();
      } else {
        await chrome.sidebar().getByRole('button', { name: 'Équipe', exact: true }).click();
      }
      const team = await TeamPage.waitFor(page);
      await team.mainButton().click();
      await team.badge().filter({ hasText: `Actif · ${FAKE_URL_BASE}` }).waitFor();
      await team.devices().getByRole('cell', { name: 'Awa Diallo (awa)' }).waitFor();
      await team.create({ nom: 'Awa Diallo', identifiant: 'awa', pin: '123456', motDePasse: 'secret1' });
      await team.invitation().waitFor();
      expect(await team.link()).toMatch(new RegExp(`^${FAKE_URL_BASE}/rejoindre-equipe\\?invite=\\d{6}$`));
      // A collaborator's change the registers could not take, as a pull leaves it: shown with its reason.
      await page.evaluate(setAsideOne);
      const aside = page.getByRole('region', { name: 'Modifications de collaborateurs mises de côté (1)' });
      await aside.waitFor({ timeout: 10_000 });
      await expect(aside.locator('tbody tr td').allTextContents()).resolves.toEqual([
        'awa', 'Caisse Quartier', 'c0ffee00-123', "L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.", 'RéessayerAbandonner',
      ]);
      await settled(page);
      expect(await chrome.overflowsHorizontally(), 'la page déborde').toBe(false);
      const path = `${RESULTS}equipe-${size.name}-${theme}.png`;
      await page.screenshot({ path, fullPage: true });
      // The code on the page reads back as the link, in both themes.
      const qr = `${RESULTS}equipe-qr-${size.name}-${theme}.png`;
      writeFileSync(qr, await team.qr().screenshot());
      const read = execFileSync('zbarimg', ['--quiet', '--raw', qr], { encoding: 'utf8' }).trim();
      expect(read).toBe(await team.link());
      expect(watched.errors, watched.errors.join('\n')).toEqual([]);
    } finally {
      await watched.close();
    }
  }, 60_000);
});
