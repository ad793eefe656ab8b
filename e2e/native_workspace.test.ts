// The treasurer's everyday path in the desktop window: a cash entry created,
// corrected, saved as a PDF receipt through the host, then deleted, with the
// module's count line following along.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NativeApp } from './pages/native_app';
import { RESULTS } from './support/front_end';
import { NativeHarness } from './support/native';

const CAISSE = 'Cotisations Ménages & Caisse du Quartier';
const harness = new NativeHarness();

beforeAll(() => harness.start());
afterAll(() => harness.stop());

describe('records in the desktop window', () => {
  it('creates, edits, saves as PDF and deletes a cash entry', async () => {
    const session = await harness.launch();
    try {
      const app = new NativeApp(session);
      await app.createOwner('Trésorier', '135790', 'Association Bloc B');
      await app.waitForHeading('Tableau de bord');
      await app.openModule(CAISSE);
      expect(await app.countLine()).toBe('0 élément');

      await app.press('Ajouter Cotisation ou dépense');
      await app.waitForText('Enregistrer — Cotisation ou dépense');
      await app.fillField('Ménage', 'Famille Loemba');
      await app.fillField('Date', '14/03/2026');
      await app.choose('Objet', 'Cotisation mensuelle propreté/veille');
      await app.choose('Mode', 'Mobile Money Association');
      await app.fillField('appelé', '5000');
      await app.fillField('encaiss', '2000');
      await app.choose('Statut', 'Versement partiel');
      await app.press('Enregistrer');
      await app.waitForInfo('Enregistrement créé avec succès.');
      expect(await app.countLine()).toBe('1 élément');
      mkdirSync(RESULTS, { recursive: true });
      await session.settled();
      writeFileSync(`${RESULTS}native-module.png`, await session.screenshot());

      const morning = await app.exportCsv(1);
      expect(morning).toMatch(/module5-\d\d-\d\d-\d{4}\.csv$/);

      await app.pressOnRow('Famille Loemba', 'Ouvrir');
      expect(await app.detailVersion()).toBe('Version 1');
      expect(await app.detailValue('Date')).toBe('14/03/2026');
      expect(await app.detailValue('Reste')).toMatch(/^3\s000 FCFA$/);
      await app.press('Modifier');
      await app.fillField('encaiss', '5000');
      await app.choose('Statut', 'À jour (Quittance émise)');
      await app.press('Mettre à jour');
      await app.waitForInfo('Modifications enregistrées.');
      await app.pressOnRow('Famille Loemba', 'Ouvrir');
      expect(await app.detailVersion()).toBe('Version 2');
      expect(await app.detailValue('Reste')).toMatch(/^0 FCFA$/);
      expect(await app.detailValue('Statut')).toBe('À jour (Quittance émise)');

      // A second export of the same day keeps the first file.
      await app.press('Retour');
      const evening = await app.exportCsv(1);
      expect(evening).toBe(morning.replace(/\.csv$/, ' (2).csv'));
      expect(readFileSync(morning, 'utf8')).toContain(';5000;2000;3000;');
      expect(readFileSync(evening, 'utf8')).toContain(';5000;5000;0;');
      expect(existsSync(morning) && existsSync(evening)).toBe(true);
      await app.pressOnRow('Famille Loemba', 'Ouvrir');

      // The receipt as PDF, written by the host into the documents folder.
      await app.press('Aperçu & PDF A4');
      await app.press('Enregistrer PDF');
      const status = await app.textOf("//*[contains(@class, 'a4-status') and contains(., 'Fichier enregistré dans : ')]");
      const saved = /^Fichier enregistré dans : (.+\.pdf) \(Portrait \(A4 vertical\)\)$/.exec(status);
      expect(saved?.[1]).toMatch(/module5-portrait-\d+\.pdf$/);
      const receipt = execFileSync('pdftotext', ['-layout', saved![1]!, '-']).toString();
      expect(receipt).toContain('Famille Loemba');
      expect(receipt).toMatch(/Arrêté le présent document à la somme de :\s+Cinq mille francs CFA\./);
      expect(receipt).toContain('A4 Portrait · Page 1 sur 1');
      await app.press('Fermer le visualiseur documentaire');

      await app.press('Supprimer');
      await app.pressInDialog('Confirmer la suppression', 'Confirmer la suppression');
      await app.waitForInfo('1 élément(s) supprimé(s) définitivement.');
      await app.waitForText(`Aucun élément enregistré dans ${CAISSE}.`);
      expect(await app.countLine()).toBe('0 élément');
    } catch (failure) {
      // What the window showed, for whoever reads the failure.
      mkdirSync(RESULTS, { recursive: true });
      writeFileSync(`${RESULTS}native-workspace-echec.png`, await session.screenshot());
      throw failure;
    } finally {
      await session.close();
    }
  }, 120_000); // one program run through a long path, on a possibly loaded machine
});
