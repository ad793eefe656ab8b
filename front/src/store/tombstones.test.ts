import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { list_records, save_record } from './records';
import { fresh_store, journal_rows, raw_db, restore_seams } from './testing';
import {
  apply_tombstones,
  merge_tombstones,
  merged_tombstones,
  read_tombstones,
  TOMBSTONE_LIMIT,
  type Tombstone,
} from './tombstones';

const TABLE = 'solidarite_materiel_quartier';

beforeEach(() => fresh_store());
afterEach(restore_seams);

const t = (table: string, id: string, deleted_at = '2026-11-20T08:00:00.000Z'): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by: 'awa',
});
const keys = (list: readonly Tombstone[]) => list.map((x) => `${x.table}|${x.id}@${x.deleted_at.slice(11, 13)}`);

describe('merge', () => {
  it('keeps stored order, replaces a known pair in place, appends new pairs', () => {
    const stored = [t('a', '1', '2026-01-01T01:00:00.000Z'), t('a', '2', '2026-01-01T01:00:00.000Z')];
    const incoming = [t('b', '1', '2026-01-01T02:00:00.000Z'), t('a', '1', '2026-01-01T03:00:00.000Z')];
    expect(keys(merged_tombstones(stored, incoming))).toEqual(['a|1@03', 'a|2@01', 'b|1@02']);
  });

  it(`drops the earliest beyond ${TOMBSTONE_LIMIT}`, () => {
    const stored = Array.from({ length: TOMBSTONE_LIMIT }, (_, i) => t('a', `${i}`));
    const merged = merged_tombstones(stored, [t('a', 'new'), t('a', 'newer')]);
    expect(merged).toHaveLength(TOMBSTONE_LIMIT);
    expect([merged[0]?.id, merged.at(-1)?.id]).toEqual(['2', 'newer']);
  });

  it('stores and returns the merged list', async () => {
    expect(await read_tombstones()).toEqual([]);
    const merged = await merge_tombstones([t('a', '1'), t('autre', '2')]);
    expect(await read_tombstones()).toEqual(merged);
  });

  it('reads a damaged row as an empty list', async () => {
    await (await raw_db()).put('meta', { cle: 'tombstones_sync', valeur: 'pas une liste' });
    expect(await read_tombstones()).toEqual([]);
  });
});

describe('apply_tombstones', () => {
  it('deletes what exists, stores every tombstone and journals the count', async () => {
    await save_record(TABLE, { id: 'r1' }, 'awa');
    await save_record(TABLE, { id: 'f1' }, 'awa', true);
    await save_record(TABLE, { id: 'kept' }, 'awa');
    const incoming = [
      t(TABLE, 'r1', '2000-01-01T00:00:00.000Z'), // older than the record: still wins
      t(TABLE, 'f1'),
      t(TABLE, 'absent'),
      t('table_etrangere', 'r1'),
      t(TABLE, ''),
    ];
    expect(await apply_tombstones(incoming, 'collab_wifi')).toBe(2);
    expect((await list_records(TABLE)).map((r) => r.id)).toEqual(['kept']);
    expect(await list_records(TABLE, { training: true })).toEqual([]);
    expect(await read_tombstones()).toEqual(incoming);
    const last = (await journal_rows()).at(-1);
    expect([last?.action, last?.cible, last?.details, last?.utilisateur]).toEqual([
      'SYNC_TOMBSTONES',
      'sync_locale',
      'nb=2',
      'collab_wifi',
    ]);
  });

  it('journals nothing when nothing was deleted; an unknown table is still stored', async () => {
    expect(await apply_tombstones([], 'awa')).toBe(0);
    expect(await apply_tombstones([t('table_etrangere', 'x')], 'awa')).toBe(0);
    expect(await read_tombstones()).toEqual([t('table_etrangere', 'x')]);
    expect(await journal_rows()).toEqual([]);
  });
});
