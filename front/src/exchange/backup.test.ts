// Backups against an independent implementation (Node's own crypto module),
// and restores that are all or nothing.
import { createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { save_record } from '../store/records';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams } from '../store/testing';
import { restore_backup } from './backup_actions';
import { BACKUP_ITERATIONS, decrypt_backup, encrypt_backup, PHRASE_TOO_SHORT, seal_backup, type BackupEnvelope } from './backup_crypto';
import { backup_file_bytes } from './backup_file';
import { build_backup_payload } from './backup_payload';

const PHRASE = 'Moukondo 2026 !';
const CASH = 'cotisations_caisse_quartier';
const HOUSEHOLDS = 'menages_adherents_quartier';
const FEW = 1000; // iterations where the count itself is not under test

function node_decrypt(e: BackupEnvelope, phrase: string): unknown {
  const key = pbkdf2Sync(phrase, Buffer.from(e.sel), e.iterations, 32, 'sha256');
  const data = Buffer.from(e.donnees);
  const decipher = createDecipheriv('aes-256-gcm', key, Buffer.from(e.iv));
  decipher.setAuthTag(data.subarray(data.length - 16));
  return JSON.parse(Buffer.concat([decipher.update(data.subarray(0, data.length - 16)), decipher.final()]).toString('utf8'));
}

/** An envelope as another program would write it; `written` false leaves `iterations` out. */
function node_encrypt(payload: unknown, phrase: string, iterations: number, written = true): Record<string, unknown> {
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const cipher = createCipheriv('aes-256-gcm', pbkdf2Sync(phrase, sel, iterations, 32, 'sha256'), iv);
  const sealed = Buffer.concat([cipher.update(JSON.stringify(payload), 'utf8'), cipher.final(), cipher.getAuthTag()]);
  const head = { version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', ...(written ? { iterations } : {}) };
  return { ...head, sel: [...sel], iv: [...iv], donnees: [...sealed] };
}

describe('backup envelope', () => {
  it('decrypts with Node at 600 000 iterations, and two exports share no bytes', async () => {
    const payload = { application: 'com.veldor.solvane', accents: 'Fête à Poto-Poto — 1 500 FCFA' };
    const first = await encrypt_backup(payload, PHRASE);
    const second = await encrypt_backup(payload, PHRASE);
    expect(first.iterations).toBe(BACKUP_ITERATIONS);
    expect(node_decrypt(first, PHRASE)).toEqual(payload);
    expect(node_decrypt(second, PHRASE)).toEqual(payload);
    for (const k of ['sel', 'iv', 'donnees'] as const) expect(first[k]).not.toEqual(second[k]);
    expect([first.sel.length, first.iv.length]).toEqual([16, 12]);
  });

  it('reads an envelope made by Node without "iterations" as 600 000', async () => {
    const envelope = node_encrypt({ ok: true }, PHRASE, BACKUP_ITERATIONS, false);
    expect(envelope).not.toHaveProperty('iterations');
    await expect(decrypt_backup(envelope, PHRASE)).resolves.toEqual({ ok: true });
  });

  it('refuses a wrong phrase, one altered byte and a short phrase', async () => {
    const envelope = await encrypt_backup({ a: 1 }, PHRASE, FEW);
    await expect(decrypt_backup(envelope, 'autre phrase')).rejects.toThrow();
    const altered = { ...envelope, donnees: envelope.donnees.map((b, i) => (i === 3 ? b ^ 1 : b)) };
    await expect(decrypt_backup(altered, PHRASE)).rejects.toThrow();
    await expect(encrypt_backup({}, '12345')).rejects.toThrow(PHRASE_TOO_SHORT);
  });

  it('writes every byte on its own line with two-space indentation', async () => {
    const text = new TextDecoder().decode(backup_file_bytes(await seal_backup({}, PHRASE, FEW)));
    expect(text.split('\n').slice(0, 7)).toEqual([
      '{', '  "version": 1,', '  "algorithme": "AES-256-GCM",', '  "kdf": "PBKDF2-SHA-256",',
      `  "iterations": ${FEW},`, '  "sel": [', expect.stringMatching(/^ {4}\d{1,3},$/),
    ]);
  });
});

describe('restore', () => {
  beforeEach(() => fresh_store());
  afterEach(restore_seams);

  it('brings back a file made by Node: records, profile and one journal entry', async () => {
    await save_record(CASH, { parcelle_ou_tiers: 'Famille Loemba', montant_verse: 2000, est_exemple: false }, 'awa');
    const payload = await build_backup_payload('2026-12-14T08:00:00.000Z', { nom: 'ASQ Moukondo' });
    expect(Object.keys(payload).slice(0, 4)).toEqual(['application', 'exporte_le', 'structure', HOUSEHOLDS]);
    const file = JSON.stringify(node_encrypt(payload, PHRASE, FEW));
    const before = await (await raw_db()).getAll(CASH);

    await (await raw_db()).clear(CASH);
    const out = await restore_backup(file, PHRASE, 'awa');
    expect(out).toMatchObject({ ok: true, value: { tables: 5, lignes: 1, structure: { nom: 'ASQ Moukondo' } } });
    expect(await (await raw_db()).getAll(CASH)).toEqual(before);
    const journal = await journal_rows();
    expect(journal.at(-1)).toMatchObject({ action: 'RESTAURATION_SAUVEGARDE', cible: 'base_locale', details: 'tables=5;lignes=1', utilisateur: 'awa' });
  });

  it('brings back a file written before the writer worked in bytes', async () => {
    const file = readFileSync(new URL('./backup_sample.veldor.json', import.meta.url), 'utf8');
    const out = await restore_backup(file, PHRASE, 'awa');
    expect(out).toMatchObject({ ok: true, value: { tables: 2, lignes: 2, structure: { nom: 'ASQ Moukondo' } } });
    expect(await (await raw_db()).getAll(CASH)).toEqual([
      expect.objectContaining({ id: 'c1', parcelle_ou_tiers: 'Famille Loemba — Fête à Poto-Poto 🎉', est_formation: true }),
    ]);
  });

  it('changes nothing on a wrong phrase, or when one record cannot be stored', async () => {
    await save_record(CASH, { parcelle_ou_tiers: 'Famille Loemba', est_exemple: false }, 'awa');
    const before = await dump_store();
    const good = JSON.stringify(await encrypt_backup({ [HOUSEHOLDS]: [], [CASH]: [] }, PHRASE, FEW));
    await expect(restore_backup(good, 'mauvaise phrase', 'awa')).resolves.toEqual({
      ok: false,
      error: 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
    });
    // The households table empties fine; the cash record without an id fails the whole restore.
    const broken = JSON.stringify(await encrypt_backup({ [HOUSEHOLDS]: [], [CASH]: [{ nom: 'sans id' }] }, PHRASE, FEW));
    await expect(restore_backup(broken, PHRASE, 'awa')).resolves.toMatchObject({ ok: false });
    await expect(restore_backup('pas du JSON', PHRASE, 'awa')).resolves.toMatchObject({ ok: false });
    expect(await dump_store()).toEqual(before);
  });

  it('refuses at once a file asking for more than ten million iterations', async () => {
    const envelope = await encrypt_backup({ [HOUSEHOLDS]: [] }, PHRASE, FEW);
    // No key is even prepared: the file is refused before any derivation starts.
    const importKey = vi.spyOn(globalThis.crypto.subtle, 'importKey').mockRejectedValue(new Error('dérivation lancée'));
    try {
      for (const iterations of [10_000_001, 2 ** 31]) {
        await expect(restore_backup(JSON.stringify({ ...envelope, iterations }), PHRASE, 'awa')).resolves.toEqual({
          ok: false,
          error: 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
        });
      }
      expect(importKey).not.toHaveBeenCalled();
    } finally {
      importKey.mockRestore();
    }
  });

  it('restores only the tables the payload holds', async () => {
    await save_record(CASH, { parcelle_ou_tiers: 'reste', est_exemple: false }, 'awa');
    const file = JSON.stringify(await encrypt_backup({ [HOUSEHOLDS]: [{ id: 'h1', chef_menage: 'Awa' }] }, PHRASE, FEW));
    await expect(restore_backup(file, PHRASE, 'awa')).resolves.toMatchObject({ ok: true, value: { tables: 1, lignes: 1 } });
    expect(await (await raw_db()).count(CASH)).toBe(1);
  });
});
