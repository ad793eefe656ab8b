// An encrypted backup made in the desktop window lands in the documents
// folder through the host, and restores on another computer (a second run of
// the program on another data folder): same records, same counts. A wrong
// phrase is refused and changes nothing.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NativeApp } from './pages/native_app';
import { RESULTS } from './support/front_end';
import { NATIVE_BINARY, NativeHarness, type NativeSession } from './support/native';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const DIALOG = 'Sauvegarde chiffrée AES-256-GCM';
const PHRASE = 'Bloc B, 14 décembre';
// Each test starts the program once or twice; a loaded machine needs the room.
const LAUNCHES_TIMEOUT_MS = 180_000;
const harness = new NativeHarness();
const otherComputer = mkdtempSync(join(tmpdir(), 'solvane-autre-poste-'));
const otherLaunch = join(otherComputer, 'solvane-autre-poste.sh');

beforeAll(async () => {
  await harness.start();
  // The same program with another data folder, as on a second computer.
  writeFileSync(
    otherLaunch,
    `#!/bin/sh\nexport LOCALAPPDATA='${otherComputer}'\nexport USERPROFILE='${otherComputer}/profil'\nexec '${NATIVE_BINARY}' "$@"\n`,
  );
  chmodSync(otherLaunch, 0o755);
});

afterAll(async () => {
  await harness.stop();
  rmSync(otherComputer, { recursive: true, force: true });
});

async function shot(session: NativeSession, name: string): Promise<void> {
  mkdirSync(RESULTS, { recursive: true });
  await session.settled();
  writeFileSync(`${RESULTS}${name}.png`, await session.screenshot());
}


describe('encrypted backup in the desktop window', () => {
  let backupFile = '';

  it('exports a backup into the documents folder', async () => {
    const session = await harness.launch();
    try {
      const app = new NativeApp(session);
      await app.createOwner('Trésorier', '135790', 'Association Bloc B');
      await app.waitForHeading('Tableau de bord');
      await app.openModule(CAISSE);
      await app.createDuesEntry('Famille Loemba', '5000');
      await app.createDuesEntry('Boutique Kimpa', '5000');
      await app.press('Paramètres');
      await app.press('Exporter sauvegarde AES-256-GCM');
      await app.fill('Phrase secrète *', PHRASE);
      await shot(session, 'native-sauvegarde-export');
      await app.press('Chiffrer et enregistrer');
      const message = await app.settingsMessage('Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ');
      backupFile = message.replace(/^.*Fichier enregistré dans : /, '');
      expect(basename(backupFile)).toMatch(/^slv-sauvegarde-\d+\.veldor\.json$/);
      expect(backupFile.startsWith(join(harness.dataFolder, 'profil', 'Documents'))).toBe(true);
      const envelope = JSON.parse(readFileSync(backupFile, 'utf8')) as Record<string, unknown>;
      expect(Object.keys(envelope)).toEqual(['version', 'algorithme', 'kdf', 'iterations', 'sel', 'iv', 'donnees']);
      expect(readFileSync(backupFile, 'utf8')).not.toContain('Loemba');
    } finally {
      await session.close();
    }
  }, LAUNCHES_TIMEOUT_MS);

  it('restores it on another computer with the right phrase only', async () => {
    expect(existsSync(backupFile)).toBe(true);
    const session = await harness.launch(otherLaunch);
    try {
      const app = new NativeApp(session);
      await app.createOwner('Secrétaire', '246802', 'Association Bloc B');
      await app.waitForHeading('Tableau de bord');
      await app.openModule(CAISSE);
      expect(await app.countLine()).toBe('0 élément');

      await app.press('Paramètres');
      await app.pickFile('Restaurer sauvegarde', basename(backupFile), readFileSync(backupFile, 'utf8'));
      await app.fill('Phrase secrète *', 'une autre phrase');
      await app.press('Déchiffrer et restaurer');
      expect(await app.dialogError(DIALOG)).toBe('Phrase secrète incorrecte ou fichier de sauvegarde invalide.');
      await shot(session, 'native-sauvegarde-refusee');

      await app.fill('Phrase secrète *', PHRASE);
      await app.press('Déchiffrer et restaurer');
      expect(await app.settingsMessage('Sauvegarde restaurée')).toBe('Sauvegarde restaurée : 5 module(s), 2 fiche(s).');
      await app.press('Accueil');
      await app.openModule(CAISSE);
      expect(await app.countLine()).toBe('2 éléments');
      await app.waitForText('Famille Loemba');
    } finally {
      await session.close();
    }
  }, LAUNCHES_TIMEOUT_MS);
});
