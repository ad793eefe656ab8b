import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installUuidForTests } from './clock';
import { closeStoreForTests, write_transaction, type StoreTransaction } from './db';
import { StoreError } from './errors';
import { GENESIS_HASH, verify_journal } from './journal';
import { count_module_records, delete_records, list_records, save_record } from './records';
import { dump_store, fresh_store, journal_rows, raw_db, restore_seams, type TestClock } from './testing';
import { merge_tombstones, read_tombstones, TOMBSTONE_LIMIT, type Tombstone } from './tombstones';

const TABLE = 'menages_adherents_quartier';
const OTHER = 'cotisations_caisse_quartier';
const T0_ISO = '2026-11-20T08:15:30.000Z';
const T1_ISO = '2026-11-20T09:15:30.000Z';
const HOUR = 3_600_000;

let clock: TestClock;
beforeEach(async () => {
  clock = await fresh_store();
});
afterEach(restore_seams);

const actions = async () => (await journal_rows()).map((e) => `${e.action} ${e.cible} ${e.details}`);

function tomb(table: string, id: string, deleted_at = T0_ISO): Tombstone {
  return { table, id, deleted_at, deleted_by: 'awa' };
}

describe('save_record', () => {
  it('creates version 1 with every system field', async () => {
    const saved = await save_record(TABLE, { num_parcelle: 'PAR-1', nb_occupants: 4 }, 'awa');
    expect(saved).toEqual({
      num_parcelle: 'PAR-1',
      nb_occupants: 4,
      id: expect.stringMatching(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/),
      op_uuid: expect.stringMatching(/^[0-9a-f-]{36}$/),
      version_enregistrement: 1,
      cree_le: T0_ISO,
      modifie_le: T0_ISO,
      est_exemple: false,
      est_formation: false,
    });
    expect(await (await raw_db()).get(TABLE, saved.id)).toEqual(saved);
    expect(await actions()).toEqual([`CREATION ${TABLE}:${saved.id} version=1`]);
  });

  it('stores a replayed operation once', async () => {
    const values = { id: 'r1', op_uuid: 'op-A', num_parcelle: 'PAR-1' };
    const first = await save_record(TABLE, values, 'collab_wifi');
    clock.advance(HOUR);
    const replay = await save_record(TABLE, { ...values, num_parcelle: 'PAR-2' }, 'collab_wifi');
    expect(replay).toEqual(first);
    expect(replay.version_enregistrement).toBe(1);
    expect(await actions()).toEqual([`CREATION ${TABLE}:r1 version=1`]);
  });

  it('edits: keeps cree_le and unsent fields, raises the version, ignores sent system fields', async () => {
    await save_record(TABLE, { id: 'r1', num_parcelle: 'PAR-1', chef_menage: 'Awa' }, 'awa');
    clock.advance(HOUR);
    const edited = await save_record(
      TABLE,
      { id: 'r1', num_parcelle: 'PAR-9', version_enregistrement: 40, cree_le: 'x', modifie_le: 'y' },
      'awa',
    );
    expect(edited).toMatchObject({
      num_parcelle: 'PAR-9',
      chef_menage: 'Awa',
      version_enregistrement: 2,
      cree_le: T0_ISO,
      modifie_le: T1_ISO,
    });
    expect(await actions()).toEqual([`CREATION ${TABLE}:r1 version=1`, `MODIFICATION ${TABLE}:r1 version=2`]);
  });

  it('a save removes the tombstone of its id only, and journals a new creation', async () => {
    await save_record(TABLE, { id: 'r1' }, 'awa');
    await delete_records(TABLE, ['r1', 'r2'], 'awa');
    await merge_tombstones([tomb(OTHER, 'r1')]);
    const again = await save_record(TABLE, { id: 'r1' }, 'awa');
    expect(again.version_enregistrement).toBe(1);
    expect((await read_tombstones()).map((t) => `${t.table}|${t.id}`)).toEqual([`${TABLE}|r2`, `${OTHER}|r1`]);
    expect((await actions()).at(-1)).toBe(`CREATION ${TABLE}:r1 version=1`);
  });

  it('in training mode: flagged, unjournaled, tombstones untouched', async () => {
    await delete_records(TABLE, ['r1'], 'awa');
    const before = await read_tombstones();
    const saved = await save_record(TABLE, { id: 'r1' }, 'awa', true);
    expect(saved.est_formation).toBe(true);
    expect(await read_tombstones()).toEqual(before);
    expect(await actions()).toEqual([`SUPPRESSION_GROUPEE ${TABLE} nb=1`]);
    // The next ordinary save clears the flag.
    expect((await save_record(TABLE, { id: 'r1' }, 'awa')).est_formation).toBe(false);
  });

  it('refuses a table that is not a module table', async () => {
    for (const table of ['comptes', 'journal', 'inconnue']) {
      const error = await save_record(table, { id: 'x' }, 'awa').catch((e: unknown) => e);
      expect(error).toBeInstanceOf(StoreError);
      expect((error as StoreError).code).toBe('table_inconnue');
    }
    expect(await journal_rows()).toEqual([]);
  });
});

describe('delete_records', () => {
  it('does nothing for an empty selection', async () => {
    const before = await dump_store();
    expect(await delete_records(TABLE, [], 'awa')).toBe(0);
    expect(await dump_store()).toEqual(before);
  });

  it('deletes, marks every id given (existing or not, training or not) and journals the count', async () => {
    await save_record(TABLE, { id: 'r1' }, 'awa');
    await save_record(TABLE, { id: 'f1' }, 'awa', true);
    clock.advance(HOUR);
    expect(await delete_records(TABLE, ['r1', 'f1', 'absent'], 'ben')).toBe(3);
    expect(await list_records(TABLE)).toEqual([]);
    expect(await list_records(TABLE, { training: true })).toEqual([]);
    expect(await read_tombstones()).toEqual([
      { table: TABLE, id: 'r1', deleted_at: T1_ISO, deleted_by: 'ben' },
      { table: TABLE, id: 'f1', deleted_at: T1_ISO, deleted_by: 'ben' },
      { table: TABLE, id: 'absent', deleted_at: T1_ISO, deleted_by: 'ben' },
    ]);
    expect((await actions()).at(-1)).toBe(`SUPPRESSION_GROUPEE ${TABLE} nb=3`);
  });

  it(`keeps the last ${TOMBSTONE_LIMIT} tombstones; a repeated deletion refreshes its date in place`, async () => {
    const old = Array.from({ length: TOMBSTONE_LIMIT }, (_, i) => tomb(OTHER, `t${i}`));
    await merge_tombstones(old);
    clock.advance(HOUR);
    await delete_records(OTHER, ['t1'], 'ben');
    let list = await read_tombstones();
    expect(list).toHaveLength(TOMBSTONE_LIMIT);
    expect(list[1]).toEqual({ table: OTHER, id: 't1', deleted_at: T1_ISO, deleted_by: 'ben' });

    await delete_records(OTHER, ['new'], 'ben');
    list = await read_tombstones();
    expect(list).toHaveLength(TOMBSTONE_LIMIT);
    expect(list.map((t) => t.id).slice(0, 2)).toEqual(['t1', 't2']);
    expect(list.at(-1)?.id).toBe('new');
  });
});

describe('writes started together', () => {
  it('keep one linear, intact journal chain, with the clock standing still', async () => {
    await Promise.all([save_record(TABLE, { id: 'a' }, 'awa'), save_record(OTHER, { id: 'b' }, 'ben')]);
    await Promise.all([
      save_record(TABLE, { id: 'a', chef_menage: 'Awa' }, 'awa'),
      delete_records(OTHER, ['b'], 'ben'),
      save_record(OTHER, { id: 'c' }, 'awa'),
      delete_records(TABLE, ['absent'], 'ben'),
    ]);
    const rows = await journal_rows();
    expect(rows).toHaveLength(6);
    rows.forEach((entry, i) => {
      expect(entry.hash_precedent).toBe(i === 0 ? GENESIS_HASH : rows[i - 1]!.hash_courant);
      if (i > 0) expect(Date.parse(entry.horodatage)).toBeGreaterThan(Date.parse(rows[i - 1]!.horodatage));
    });
    expect(await verify_journal()).toEqual({ intact: true, total: 6 });
  });
});

describe('a failed write leaves nothing behind', () => {
  // The journal append is the last step; making it collide with an existing
  // entry aborts the transaction after the record and tombstone changes.
  it.each([
    ['a creation over a tombstone', () => save_record(TABLE, { id: 'gone', op_uuid: 'op-2' }, 'awa')],
    ['an edit', () => save_record(TABLE, { id: 'r1', op_uuid: 'op-3', chef_menage: 'X' }, 'awa')],
    ['a deletion', () => delete_records(TABLE, ['r1', 'other'], 'awa')],
  ])('%s', async (_, write) => {
    await save_record(TABLE, { id: 'r1', op_uuid: 'op-1' }, 'awa');
    await delete_records(TABLE, ['gone'], 'awa');
    const before = await dump_store();
    const taken = (await journal_rows())[0]?.id ?? '';
    installUuidForTests(() => taken);
    const error = await write().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(StoreError);
    expect((error as StoreError).code).toBe('ecriture');
    expect(await dump_store()).toEqual(before);
  });
});

describe('lists and counts', () => {
  it('separate training rows from ordinary ones', async () => {
    await save_record(TABLE, { id: 'a' }, 'awa');
    await save_record(TABLE, { id: 'b' }, 'awa');
    await save_record(TABLE, { id: 'f' }, 'awa', true);
    await save_record(OTHER, { id: 'c' }, 'awa');
    expect((await list_records(TABLE)).map((r) => r.id)).toEqual(['a', 'b']);
    expect((await list_records(TABLE, { training: true })).map((r) => r.id)).toEqual(['f']);
    expect(await count_module_records()).toEqual({ module1: 2, module2: 0, module3: 0, module4: 0, module5: 1 });
  });

  it('follow every change, kept counts included', async () => {
    await save_record(TABLE, { id: 'a' }, 'awa');
    await save_record(TABLE, { id: 'b' }, 'awa');
    expect((await count_module_records()).module1).toBe(2);
    // Same size, another split: a write through the store reads the table again.
    await delete_records(TABLE, ['b'], 'awa');
    await save_record(TABLE, { id: 'f' }, 'awa', true);
    expect((await count_module_records()).module1).toBe(1);
    expect((await count_module_records({ training: true })).module1).toBe(1);
    // Written outside this store (another window): the size tells.
    await (await raw_db()).put(TABLE, { id: 'x', est_formation: false });
    expect((await count_module_records()).module1).toBe(2);
  });

  it('hold across a restart and after any write to the table, failed ones included', async () => {
    await save_record(TABLE, { id: 'a' }, 'awa');
    await save_record(TABLE, { id: 'b' }, 'awa');
    expect((await count_module_records()).module1).toBe(2);
    await closeStoreForTests();
    expect((await count_module_records()).module1).toBe(2);
    const flip = (tx: StoreTransaction) => tx.objectStore(TABLE).put({ id: 'b', est_formation: true });
    // A write that fails changes nothing, the kept counts neither.
    await expect(write_transaction([TABLE], async (tx) => (await flip(tx), Promise.reject(new Error('refusée'))))).rejects.toThrow();
    expect((await count_module_records()).module1).toBe(2);
    // Any write to the table, not only a record's save, has its counts read again.
    await write_transaction([TABLE], flip);
    expect(await count_module_records({ training: true })).toMatchObject({ module1: 1 });
    expect((await count_module_records()).module1).toBe(1);
  });
});
