// Two devices exchanging packages, played on one store: the package another
// device would send is this device's package with that device's edits.
import { beforeAll, afterEach, beforeEach, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { delete_records, save_record } from '../store/records';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams, type TestClock } from '../store/testing';
import { add_conflicts, clear_conflicts, conflict_queue } from './conflict_queue';
import { conflict_rows, version_shown } from './conflict_rows';
import { resolve_conflict } from './resolve_conflict';
import { build_sync_package, import_sync_package, sync_import_message, type SyncPackage } from './sync_package';
import { CONFLICT_TITLE } from './texts';

const CASH = 'cotisations_caisse_quartier';
const HOUSEHOLDS = 'menages_adherents_quartier';
let clock: TestClock;

beforeAll(() => loadCore());
beforeEach(async () => {
  clock = await fresh_store();
  clear_conflicts();
});
afterEach(restore_seams);

const text = (p: SyncPackage) => JSON.stringify(p, null, 2);
const cash = (id: string) => raw_db().then((db) => db.get(CASH, id) as Promise<Record<string, unknown> | undefined>);

/** The package of a device that took this one's records and changed one of them. */
function edited(p: SyncPackage, id: string, change: Record<string, unknown>): SyncPackage {
  const copy = structuredClone(p);
  copy.tables[CASH] = copy.tables[CASH]!.map((r) =>
    r.id === id ? { ...r, ...change, version_enregistrement: (r.version_enregistrement as number) + 1, op_uuid: 'autre-op' } : r,
  );
  return copy;
}

describe('sync packages', () => {
  it("changes nothing when a device's own package comes back", async () => {
    await save_record(CASH, { parcelle_ou_tiers: 'Famille Loemba', montant_verse: 2000, est_exemple: false }, 'awa');
    const before = await dump_store();
    const out = await import_sync_package(text(await build_sync_package('SLV-0000AAAA', '2026-12-14T08:00:00.000Z')), 'awa');
    expect(sync_import_message(out)).toBe('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
    expect(await dump_store()).toEqual(before);
  });

  it('keeps training records home and carries examples and markers', async () => {
    await save_record(CASH, { parcelle_ou_tiers: 'Essai', est_exemple: false }, 'awa', true);
    await save_record(CASH, { parcelle_ou_tiers: 'Exemple', est_exemple: true }, 'awa');
    const gone = await save_record(CASH, { parcelle_ou_tiers: 'Supprimée', est_exemple: false }, 'awa');
    await delete_records(CASH, [gone.id], 'awa');
    const p = await build_sync_package('SLV-0000AAAA', '2026-12-14T08:00:00.000Z');
    expect(Object.keys(p)).toEqual(['version_format', 'appareil_emetteur', 'genere_le', 'tables', 'tombstones']);
    expect(p.tables[CASH]!.map((r) => r.parcelle_ou_tiers)).toEqual(['Exemple']);
    expect(p.tombstones.map((t) => t.id)).toEqual([gone.id]);
  });

  it('one edit on each side: one conflict, kept locally at the old version + 2, then nothing more', async () => {
    const record = await save_record(CASH, { parcelle_ou_tiers: 'Famille Loemba', montant_verse: 2000, est_exemple: false }, 'awa');
    const base = await build_sync_package('SLV-0000AAAA', '2026-12-14T08:00:00.000Z');
    clock.advance(60_000);
    await save_record(CASH, { ...record, montant_verse: 2500, op_uuid: '' }, 'awa');
    const theirs = edited(base, record.id, { montant_verse: 3000 });

    const out = await import_sync_package(text(theirs), 'awa');
    expect([out.ajoutes, out.remplaces, out.conflits.length]).toEqual([0, 0, 1]);
    add_conflicts(out.conflits);
    expect(conflict_queue()[0]).toMatchObject({ table: CASH, id: record.id, source: 'paquet', local: { montant_verse: 2500 }, distant: { montant_verse: 3000 } });

    const message = await resolve_conflict(conflict_queue()[0]!, 'local', 'awa');
    expect(message).toBe(`Conflit résolu sur ${record.id.slice(0, 10)} (version locale conservée).`);
    expect(conflict_queue()).toHaveLength(0);
    expect(await cash(record.id)).toMatchObject({ montant_verse: 2500, version_enregistrement: 3 });
    expect((await journal_rows()).at(-1)).toMatchObject({ action: 'CONFLIT_RESOLU_LOCAL', cible: `${CASH}:${record.id}`, details: 'version=3' });

    const again = await import_sync_package(text(theirs), 'awa');
    expect([again.ajoutes, again.remplaces, again.conflits.length]).toEqual([0, 0, 0]);
  });

  it('takes newer records and new ones, deletes by marker whatever the version, and leaves absent tables alone', async () => {
    const kept = await save_record(CASH, { parcelle_ou_tiers: 'À mettre à jour', est_exemple: false }, 'awa');
    const doomed = await save_record(CASH, { parcelle_ou_tiers: 'À supprimer', est_exemple: false }, 'awa');
    const household = await save_record(HOUSEHOLDS, { chef_menage: 'Awa', est_exemple: false }, 'awa');
    const p = edited(await build_sync_package('SLV-0000BBBB', '2026-12-14T08:00:00.000Z'), kept.id, { parcelle_ou_tiers: 'Mise à jour' });
    p.tables[CASH] = p.tables[CASH]!.filter((r) => r.id !== doomed.id); // deleted over there
    p.tables[CASH].push({ id: 'nouvelle', version_enregistrement: 1, parcelle_ou_tiers: 'Nouvelle' });
    p.tombstones = [{ table: CASH, id: doomed.id, deleted_at: '2026-12-14T09:00:00.000Z', deleted_by: 'binta' }];
    delete p.tables[HOUSEHOLDS];
    await save_record(CASH, { ...doomed, parcelle_ou_tiers: 'modifiée ici, v2', op_uuid: '' }, 'awa');

    const out = await import_sync_package(text(p), 'awa');
    expect(sync_import_message(out)).toBe('Synchronisation : 1 ajouté(s), 1 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.');
    expect(await cash(kept.id)).toMatchObject({ parcelle_ou_tiers: 'Mise à jour', op_uuid: 'autre-op' });
    expect(await cash(doomed.id)).toBeUndefined();
    expect(await cash('nouvelle')).toEqual({ id: 'nouvelle', version_enregistrement: 1, parcelle_ou_tiers: 'Nouvelle' });
    expect(await (await raw_db()).get(HOUSEHOLDS, household.id)).toEqual(household);
  });

  it('changes nothing when a package fails part-way', async () => {
    const doomed = await save_record(CASH, { parcelle_ou_tiers: 'Reste', est_exemple: false }, 'awa');
    const before = await dump_store();
    const p = await build_sync_package('SLV-0000BBBB', '2026-12-14T08:00:00.000Z');
    p.tombstones = [{ table: CASH, id: doomed.id, deleted_at: '2026-12-14T09:00:00.000Z', deleted_by: 'binta' }];
    p.tables[CASH] = [{ parcelle_ou_tiers: 'sans identifiant' }];
    await expect(import_sync_package(text(p), 'awa')).rejects.toThrow();
    await expect(import_sync_package('{ pas du JSON', 'awa')).rejects.toThrow();
    expect(await dump_store()).toEqual(before);
  });
});

describe('records of any shape in a package', () => {
  /** Imports a package holding only `records` in the dues table. */
  async function importing(records: Record<string, unknown>[]) {
    const p = await build_sync_package('SLV-0000BBBB', '2026-12-14T08:00:00.000Z');
    p.tables = { [CASH]: records as SyncPackage['tables'][string] };
    const out = await import_sync_package(text(p), 'awa');
    return [out.ajoutes, out.remplaces, out.conflits.length];
  }

  it.each<[string, Record<string, unknown>, Record<string, unknown>, number[]]>([
    ['a list field', { id: 'x', version_enregistrement: 1, pieces: ['reçu'] }, { id: 'x', version_enregistrement: 1, pieces: ['reçu', 'photo'] }, [0, 0, 1]],
    ['an object field', { id: 'x', version_enregistrement: 1, lieu: { rue: '1' } }, { id: 'x', version_enregistrement: 1, lieu: { rue: '2' } }, [0, 0, 1]],
    ['a numeric id, edited on both sides', { id: 7, version_enregistrement: 1, nom: 'Awa' }, { id: 7, version_enregistrement: 1, nom: 'Awa K.' }, [0, 0, 1]],
    ['a numeric id, unchanged', { id: 7, version_enregistrement: 1, nom: 'Awa' }, { id: 7, version_enregistrement: 1, nom: 'Awa' }, [0, 0, 0]],
    ['a version written as text, higher', { id: 'x', version_enregistrement: 2, nom: 'Awa' }, { id: 'x', version_enregistrement: '3', nom: 'Awa K.' }, [0, 1, 0]],
    ['a version written as text, lower', { id: 'x', version_enregistrement: 4, nom: 'Awa' }, { id: 'x', version_enregistrement: '3', nom: 'Awa K.' }, [0, 0, 0]],
  ])('matches and compares %s like any other', async (_, first, second, counts) => {
    expect(await importing([first])).toEqual([1, 0, 0]);
    expect(await importing([second])).toEqual(counts);
    // The local record stays unless the package's is newer.
    await expect((await raw_db()).get(CASH, first.id as IDBValidKey)).resolves.toEqual(counts[1] === 1 ? second : first);
  });

  it('marks every row the comparison counts as a difference', () => {
    const rows = conflict_rows({ id: 'x', montant: 5, note: null, ville: 'Pointe' }, { id: 'x', montant: '5', ville: 'Pointe' }, undefined);
    expect(rows.map((r) => [r.cle, r.local, r.distant, r.differs])).toEqual([
      ['montant', '5', '5', true],
      ['note', '—', '—', true],
      ['ville', 'Pointe', 'Pointe', false],
    ]);
    expect([version_shown({ version_enregistrement: '3' }), version_shown({})]).toEqual([3, 1]);
  });
});

describe('conflict queue', () => {
  it('counts what remains in the title, and "Reporter" forgets everything', () => {
    const entry = { table: CASH, id: 'x', local: {}, distant: {}, source: 'paquet' as const };
    add_conflicts([entry, entry, entry]);
    expect([CONFLICT_TITLE(2), CONFLICT_TITLE(1)]).toEqual(['Conflit de synchronisation (2 restants)', 'Conflit de synchronisation (1 restant)']);
    clear_conflicts();
    expect(conflict_queue()).toHaveLength(0);
  });
});
