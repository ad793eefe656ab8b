// Two offices that never share a network, played by two data folders of the
// desktop program: they exchange sync packages both ways through files; two
// receipts changed in both offices open the conflict window, one kept here,
// one taken from there, and one more exchange leaves both offices alike.
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NativeApp } from './pages/native_app';
import { NativeTeam } from './pages/native_team';
import { RESULTS } from './support/front_end';
import { NATIVE_BINARY, NativeHarness, type NativeSession } from './support/native';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const WINDOW = 'Résolution de conflit de synchronisation';
// Each test starts the program once or twice; a loaded machine needs the room.
const LAUNCHES_TIMEOUT_MS = 180_000;
const harness = new NativeHarness();
const officeB = mkdtempSync(join(tmpdir(), 'solvane-bureau-b-'));
const launchB = join(officeB, 'solvane-bureau-b.sh');

beforeAll(async () => {
  await harness.start();
  writeFileSync(launchB, `#!/bin/sh\nexport LOCALAPPDATA='${officeB}'\nexport USERPROFILE='${officeB}/profil'\nexec '${NATIVE_BINARY}' "$@"\n`);
  chmodSync(launchB, 0o755);
});

afterAll(async () => {
  await harness.stop();
  rmSync(officeB, { recursive: true, force: true });
});

/** Runs one launch of an office's program; a failure leaves a screenshot. */
async function office(binary: string | undefined, name: string, work: (app: NativeApp) => Promise<void>): Promise<void> {
  const session: NativeSession = await harness.launch(binary);
  try {
    await work(new NativeApp(session));
  } catch (failure) {
    writeFileSync(`${RESULTS}native-sync-${name}-echec.png`, await session.screenshot());
    throw failure;
  } finally {
    await session.close();
  }
}


async function pay(app: NativeApp, tiers: string, paid: string): Promise<void> {
  await app.pressOnRow(tiers, 'Modifier');
  await app.fillField('encaiss', paid);
  await app.press('Mettre à jour');
  // The list's message may still be there from the edit before: wait for the form to close.
  await app.session.waitForXPath("//section[contains(@class, 'module-page')][not(.//form[contains(@class, 'ws-form')])]");
  await app.waitForInfo('Modifications enregistrées.');
}

async function paid(app: NativeApp, tiers: string): Promise<string> {
  await app.pressOnRow(tiers, 'Ouvrir');
  const value = await app.detailValue('encaiss');
  await app.press('Retour');
  return value.replace(/\s/g, ' ');
}

async function exportPackage(team: NativeTeam): Promise<string> {
  await team.app.press('Exporter paquet sync (.json)');
  const message = await team.waitForMessage(/^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. Fichier enregistré dans : /);
  return message.replace(/^.*Fichier enregistré dans : /, '');
}

async function importPackage(team: NativeTeam, file: string, message: string): Promise<void> {
  await team.app.pickFile('Importer paquet sync (.json)', basename(file), readFileSync(file, 'utf8'));
  await team.waitForMessage(message);
}

async function openCash(app: NativeApp): Promise<void> {
  await app.press('Accueil');
  await app.openModule(CAISSE);
}

describe('sync packages between two offices', () => {
  let fromA = '';
  let fromB = '';

  it('office A sends its receipts; office B takes them and changes two', async () => {
    await office(undefined, 'a1', async (app) => {
      await app.createOwner('Trésorier', '135790', 'Association Bloc B');
      await app.waitForHeading('Tableau de bord');
      await app.openModule(CAISSE);
      await app.createDuesEntry('Famille Loemba', '2000');
      await app.createDuesEntry('Boutique Kimpa', '1000');
      const team = new NativeTeam(app);
      await team.open();
      fromA = await exportPackage(team);
    });
    await office(launchB, 'b1', async (app) => {
      await app.createOwner('Secrétaire', '246802', 'Association Bloc B');
      await app.waitForHeading('Tableau de bord');
      const team = new NativeTeam(app);
      await team.open();
      await importPackage(team, fromA, 'Synchronisation : 2 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
      await openCash(app);
      expect(await app.countLine()).toBe('2 éléments');
      await pay(app, 'Famille Loemba', '2500');
      await pay(app, 'Boutique Kimpa', '1500');
      await team.open();
      fromB = await exportPackage(team);
    });
  }, LAUNCHES_TIMEOUT_MS);

  it('office A changed them too: keeps its Loemba receipt and takes Kimpa from B', async () => {
    await office(undefined, 'a2', async (app) => {
      await app.unlock('135790');
      await app.openModule(CAISSE);
      await pay(app, 'Famille Loemba', '3000');
      await pay(app, 'Boutique Kimpa', '4000');
      const team = new NativeTeam(app);
      await team.open();
      await importPackage(team, fromB, 'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 2 conflit(s) à arbitrer.');
      await app.waitForText('Conflit de synchronisation (2 restants)');
      await app.session.settled();
      writeFileSync(`${RESULTS}native-conflit.png`, await app.session.screenshot());
      // Receipts come in list order; the window names the household in its table.
      for (let i = 0; i < 2; i++) {
        const loemba = await app.session
          .waitForXPath(`//*[@role='dialog' and @aria-label='${WINDOW}']//td[normalize-space()='Famille Loemba']`, 1500)
          .then(() => true, () => false);
        await app.pressInDialog(i === 0 ? 'Conflit de synchronisation (2 restants)' : 'Conflit de synchronisation (1 restant)',
          loemba ? 'Garder ma version locale' : 'Prendre la version distante');
        await team.waitForMessage(loemba ? /\(version locale conservée\)\.$/ : /\(version distante appliquée\)\.$/);
      }
      await openCash(app);
      expect(await paid(app, 'Famille Loemba')).toBe('3 000 FCFA');
      expect(await paid(app, 'Boutique Kimpa')).toBe('1 500 FCFA');
      await team.open();
      fromA = await exportPackage(team);
    });
  }, LAUNCHES_TIMEOUT_MS);

  it('one more exchange leaves office B with the same receipts', async () => {
    await office(launchB, 'b2', async (app) => {
      await app.unlock('246802');
      const team = new NativeTeam(app);
      await team.open();
      await importPackage(team, fromA, 'Synchronisation : 0 ajouté(s), 2 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
      await openCash(app);
      expect(await paid(app, 'Famille Loemba')).toBe('3 000 FCFA');
      expect(await paid(app, 'Boutique Kimpa')).toBe('1 500 FCFA');
    });
  }, LAUNCHES_TIMEOUT_MS);
});
