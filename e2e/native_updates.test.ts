// The whole update chain in the desktop window against a local HTTPS update
// service: a tampered manifest refused with nothing downloaded, then a signed
// 2.2.0 found, the safety copy taken and journalled, the installer downloaded
// and checked by the host's real curl, and handed to the desktop's opener (a
// stand-in on the search path that records what it was given).
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NativeUpdates } from './pages/native_updates';
import { RESULTS } from './support/front_end';
import { NativeHarness } from './support/native';
import {
  buildUpdateHost,
  installerBytes,
  MANIFEST_PATH,
  sha256,
  signedManifest,
  UpdateService,
} from './support/update_service';

const INSTALLER_PATH = '/telechargements/VELDOR_solvane_v2.2.0.exe';
/** The installer that the Windows suite packed, when it ran before this one; else one shaped like it. */
function installer(): Buffer {
  const folder = fileURLToPath(new URL('../build/package/', import.meta.url));
  const built = existsSync(folder) ? readdirSync(folder).filter((f) => /^Solvane-Setup-.*-x64\.exe$/.test(f)) : [];
  if (built[0] !== undefined) return readFileSync(join(folder, built[0]));
  console.warn(`Installateur construit absent de ${folder} (scripts/package-windows) : un fichier de même forme le remplace.`);
  return installerBytes(1_363_149);
}
const INSTALLER = installer();
const DIGEST = sha256(INSTALLER);
/** One decimal, in binary megabytes, as the card shows them. */
const MEGABYTES = (INSTALLER.length / 1_048_576).toFixed(1).replace('.', ',');

const work = mkdtempSync(join(tmpdir(), 'solvane-maj-'));
const launched = join(work, 'lance.txt');
const host = buildUpdateHost();
const service = new UpdateService(work);
const harness = new NativeHarness();

beforeAll(async () => {
  // The test build's service is on this machine: the program's curl is sent
  // from its name and port to the free port the service took.
  expect(host).toMatch(/^localhost:\d+$/);
  const port = await service.start();
  const bin = join(work, 'bin');
  mkdirSync(bin);
  // Written aside, then renamed: the record appears whole or not at all.
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" > '${launched}.tmp' && mv '${launched}.tmp' '${launched}'\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  await harness.start({
    PATH: `${bin}:${process.env.PATH ?? '/usr/bin:/bin'}`,
    CURL_CA_BUNDLE: service.certificate,
    SOLVANE_PORT_SERVICE_MISES_A_JOUR: String(port),
  });
});

afterAll(async () => {
  await harness.stop();
  await service.stop();
  rmSync(work, { recursive: true, force: true });
});

const genuine = () =>
  signedManifest({
    latest_version: '2.2.0',
    version_code: 22,
    sha256_binaire: DIGEST,
    download_url: `https://${host}${INSTALLER_PATH}`,
    size_bytes: INSTALLER.length,
  });

describe('updates in the desktop window', () => {
  it('refuses a tampered manifest, then installs a signed 2.2.0 after a safety copy', async () => {
    service.routes.set(INSTALLER_PATH, { body: INSTALLER, type: 'application/octet-stream' });
    // Raised to 2.3.0 after signing: the signature no longer matches.
    service.routes.set(MANIFEST_PATH, { body: JSON.stringify({ ...genuine(), latest_version: '2.3.0' }), type: 'application/json' });

    const session = await harness.launch();
    const app = new NativeUpdates(session);
    try {
      await app.createOwner('Présidente', '246810', 'Riverains de Moukondo');
      await app.waitForHeading('Tableau de bord');
      await app.press('Charger des exemples (5 modules)');
      await session.waitForXPath(`//dl[@aria-label='Chiffres clés']/div[1]/dd[normalize-space()='15']`);
      await app.open();
      expect(await app.textOf(`//p[contains(@class, 'page-subtitle')]`)).toBe(
        'Version installée : 2.1.0 · 100 % hors ligne par défaut',
      );

      await app.press('Vérifier les mises à jour');
      expect(await app.error()).toBe('Signature numérique Ed25519 refusée par votre application.');
      expect(await app.hasUpdateCard()).toBe(false);
      expect(service.requests.some((r) => r.startsWith(INSTALLER_PATH))).toBe(false);
      expect(service.requests[0]).toBe(`${MANIFEST_PATH}?app=solvane&current=2.1.0&platform=windows`);

      service.routes.set(MANIFEST_PATH, { body: JSON.stringify(genuine()), type: 'application/json' });
      await app.press('Réessayer');
      await app.waitForText('Nouvelle version 2.2.0 prête à installer');
      expect(await app.cardFacts()).toBe(`Empreinte vérifiée : ${DIGEST.slice(0, 16)}… · Taille : ${MEGABYTES} Mo`);
      expect(await app.textOf(`//p[contains(@class, 'page-subtitle')]`)).toMatch(
        /^Version installée : 2\.1\.0 · Dernière vérification : \d\d\/\d\d\/\d{4}$/,
      );

      await app.press('Télécharger et installer v2.2.0');
      expect(await app.status('Installeur Windows vérifié (SHA-256 conforme) et lancé.')).toMatch(/intégralement\.$/);
      expect(await app.progress()).toEqual(['Téléchargement en cours (100 %)…', '100 %']);

      const file = join(harness.dataFolder, 'VELDOR', 'updates', 'VELDOR_solvane_v2.2.0.exe');
      // The opener runs detached: its record lands a moment after the answer.
      for (let i = 0; i < 100 && !existsSync(launched); i++) await new Promise((r) => setTimeout(r, 50));
      expect(readFileSync(launched, 'utf8')).toBe(`${file}\n`);
      expect(sha256(readFileSync(file))).toBe(DIGEST);

      const { snapshot, journal } = await app.storeState();
      expect(snapshot).toMatchObject({ version_avant_maj: '2.1.0', identifiant_paquet: 'com.veldor.solvane', total_fiches: 15, comptes_nb: 1 });
      expect(journal.slice(-2)).toEqual([
        ['Présidente', 'SAUVEGARDE_PREVENTIVE_MAJ', '2.1.0', '15 fiche(s) protégées'],
        ['Présidente', 'INSTALLATION_MAJ_VERIFIEE', '2.2.0', DIGEST.slice(0, 16)],
      ]);

      mkdirSync(RESULTS, { recursive: true });
      await session.setWindowSize(1280, 800);
      await session.settled();
      writeFileSync(`${RESULTS}native-mises-a-jour-1280.png`, await session.screenshot());
    } finally {
      await session.close();
    }
  }, 120_000);
});
