import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { write_parametre } from '../store/parametres';
import { load_examples } from '../store/examples';
import { append_journal } from '../store/journal';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams } from '../store/testing';
import { download_and_install, installer_name, type InstallDeps, type Progress } from './install_update';
import { take_pre_update_snapshot, type PreUpdateSnapshot } from './pre_update_snapshot';
import { DIGEST, signed_manifest, test_key } from './testing';

const key = test_key();

beforeAll(() => loadCore());

beforeEach(async () => {
  await fresh_store();
});
afterEach(restore_seams);

type Sent = { commande: string; args: unknown };

function host(answer: () => Promise<string | null>) {
  const sent: Sent[] = [];
  const steps: Progress[] = [];
  const deps: InstallDeps = {
    hostPresent: () => true,
    invoke: (commande, args) => {
      sent.push({ commande, args });
      return answer();
    },
    snapshot: take_pre_update_snapshot,
    journal: append_journal,
    keys: [key.publicKey],
  };
  return { deps, sent, steps, progress: (p: Progress) => steps.push(p) };
}

const LAUNCHED = JSON.stringify({
  ok: true,
  path: '/donnees/VELDOR/updates/VELDOR_solvane_v2.2.0.exe',
  sha256: DIGEST,
  message: 'Installeur Windows vérifié (SHA-256 conforme) et lancé. Vos données sont conservées.',
});

describe('download_and_install', () => {
  it('takes the safety copy, hands the signed digest to the host and journals both steps', async () => {
    await load_examples('awa');
    await write_parametre('structure', { nomOrganisme: 'Quartier Moungali' });
    const { deps, sent, steps, progress } = host(() => Promise.resolve(LAUNCHED));
    const manifest = signed_manifest(key, { sha256_binaire: ` ${DIGEST.toUpperCase()} ` });

    const outcome = await download_and_install(manifest, 'awa', progress, deps);

    expect(outcome).toEqual({ ok: true, message: 'Installeur Windows vérifié (SHA-256 conforme) et lancé. Vos données sont conservées.' });
    expect(sent).toEqual([
      {
        commande: 'telecharger_et_lancer_maj_exe',
        args: { url: manifest.download_url, nomFichier: 'VELDOR_solvane_v2.2.0.exe', sha256Attendu: DIGEST },
      },
    ]);
    expect(steps.map((s) => [s.percent, s.step])).toEqual([
      [2, 'Sauvegarde locale préventive de toutes vos données…'],
      [5, 'Téléchargement sécurisé de la mise à jour…'],
      [20, 'Téléchargement en cours (20 %)…'],
      [100, 'Téléchargement en cours (100 %)…'],
    ]);
    expect(steps.every((s) => s.receivedMb === 0 && s.totalMb === 0)).toBe(true);

    const row = (await (await raw_db()).get('meta', 'sauvegarde_preventive_avant_maj')) as { valeur: PreUpdateSnapshot };
    expect(row.valeur).toMatchObject({
      cree_le_utc: '2026-11-20T08:15:30.000Z',
      version_avant_maj: '2.1.0',
      identifiant_paquet: 'com.veldor.solvane',
      total_fiches: 15,
      structure: { nomOrganisme: 'Quartier Moungali' },
      comptes_nb: 0,
    });
    expect(Object.values(row.valeur.tables).map((t) => t.length)).toEqual([3, 3, 3, 3, 3]);

    const journal = (await journal_rows()).slice(-2).map((e) => [e.utilisateur, e.action, e.cible, e.details]);
    expect(journal).toEqual([
      ['awa', 'SAUVEGARDE_PREVENTIVE_MAJ', '2.1.0', '15 fiche(s) protégées'],
      ['awa', 'INSTALLATION_MAJ_VERIFIEE', '2.2.0', DIGEST.slice(0, 16)],
    ]);
  });

  it('reports a refusal of the host after the safety copy, which is all it leaves behind', async () => {
    await load_examples('awa');
    const before = await dump_store();
    const { deps, progress } = host(() =>
      Promise.reject(new Error('Contrôle SHA-256 refusé : fichier supprimé automatiquement. Vos données sont intactes.')),
    );
    expect(await download_and_install(signed_manifest(key), 'awa', progress, deps)).toEqual({
      ok: false,
      message:
        'Échec de la mise à jour Windows : Contrôle SHA-256 refusé : fichier supprimé automatiquement. Vos données sont intactes.',
    });
    const after = await dump_store();
    for (const table of Object.keys(before).filter((t) => t !== 'meta' && t !== 'journal')) {
      expect(after[table]).toEqual(before[table]);
    }
    expect((await journal_rows()).at(-1)?.action).toBe('SAUVEGARDE_PREVENTIVE_MAJ');
  });

  it('refuses a manifest that no longer verifies before touching anything', async () => {
    const { deps, sent, steps, progress } = host(() => Promise.resolve(LAUNCHED));
    const outcome = await download_and_install({ ...signed_manifest(key), version_code: 23 }, 'awa', progress, deps);
    expect(outcome).toEqual({ ok: false, message: 'Signature numérique Ed25519 refusée par votre application.' });
    expect(sent).toEqual([]);
    expect(steps).toEqual([]);
    expect(await journal_rows()).toEqual([]);
  });

  it('refuses a manifest signed for another product before touching anything', async () => {
    const { deps, sent, steps, progress } = host(() => Promise.resolve(LAUNCHED));
    const outcome = await download_and_install(signed_manifest(key, { slug: 'autre-produit' }), 'awa', progress, deps);
    expect(outcome).toEqual({ ok: false, message: 'Signature du manifeste invalide.' });
    expect(sent).toEqual([]);
    expect(steps).toEqual([]);
    expect(await journal_rows()).toEqual([]);
  });

  it('does not download when the safety copy cannot be taken', async () => {
    const { deps, sent, progress } = host(() => Promise.resolve(LAUNCHED));
    deps.snapshot = () => Promise.reject(new Error('disque plein'));
    const outcome = await download_and_install(signed_manifest(key), 'awa', progress, deps);
    expect(outcome.ok).toBe(false);
    expect(outcome.message).toMatch(/^La sauvegarde préventive de vos données a échoué/);
    expect(sent).toEqual([]);
  });

  it('uses the generic sentence when the host gives no message', async () => {
    const { deps, progress } = host(() => Promise.resolve('{"ok":true}'));
    expect(await download_and_install(signed_manifest(key), 'awa', progress, deps)).toEqual({
      ok: true,
      message: 'Installeur Windows vérifié et lancé. Vos données sont conservées intégralement.',
    });
  });
});

describe('installer file name', () => {
  it.each([
    [{ filename: 'Solvane-Setup.exe' }, 'Solvane-Setup.exe'],
    [{ filename: '' }, 'VELDOR_solvane_v2.2.0.exe'],
    [{ filename: '', platform: 'android' }, 'VELDOR_solvane_v2.2.0.apk'],
  ])('of %j is %s', (fields, name) => {
    expect(installer_name(signed_manifest(key, fields))).toBe(name);
  });
});
