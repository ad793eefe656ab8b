/// <reference types="node" />
import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { write_transaction } from './db';
import {
  append_journal,
  append_journal_entry,
  GENESIS_HASH,
  read_latest_journal,
  verify_journal,
  type JournalEntry,
} from './journal';
import { fresh_store, journal_rows, raw_db, restore_seams, T0, type TestClock } from './testing';

let clock: TestClock;
beforeEach(async () => {
  clock = await fresh_store();
});
afterEach(restore_seams);

const entry = (n: number) => ({ utilisateur: 'awa', action: 'CREATION', cible: `t:${n}`, details: `version=${n}` });

async function appendMany(n: number): Promise<void> {
  for (let i = 0; i < n; i++) await append_journal(entry(i));
}

async function replace(row: JournalEntry): Promise<void> {
  await (await raw_db()).put('journal', row);
}

describe('append_journal_entry', () => {
  it('starts the chain at the genesis value; the fingerprint is plain SHA-256 of the six fields', async () => {
    const first = await append_journal({ utilisateur: 'Awa', action: 'INITIALISATION', cible: 'appareil_maitre', details: 'Quartier Moungali' });
    expect(first.hash_precedent).toBe(GENESIS_HASH);
    expect(first.horodatage).toBe('2026-11-20T08:15:30.000Z');
    const text = [GENESIS_HASH, first.horodatage, 'Awa', 'INITIALISATION', 'appareil_maitre', 'Quartier Moungali'].join('|');
    expect(first.hash_courant).toBe(createHash('sha256').update(text, 'utf8').digest('hex'));
    expect(await verify_journal()).toEqual({ intact: true, total: 1 });
  });

  it('keeps insertion order within one millisecond and when the clock goes back', async () => {
    await write_transaction(['journal'], async (tx) => {
      for (let i = 0; i < 3; i++) await append_journal_entry(tx, entry(i));
    });
    clock.set(T0 - 60_000);
    await append_journal(entry(3));
    const rows = await journal_rows();
    expect(rows.map((r) => [r.horodatage, r.cible])).toEqual([
      ['2026-11-20T08:15:30.000Z', 't:0'],
      ['2026-11-20T08:15:30.001Z', 't:1'],
      ['2026-11-20T08:15:30.002Z', 't:2'],
      ['2026-11-20T08:15:30.003Z', 't:3'],
    ]);
    expect(rows.slice(1).map((r) => r.hash_precedent)).toEqual(rows.slice(0, -1).map((r) => r.hash_courant));
    expect(await verify_journal()).toEqual({ intact: true, total: 4 });
  });

  it('shows the 80 newest of 200, newest first; verification covers all 200', async () => {
    await appendMany(200);
    const latest = await read_latest_journal();
    expect(latest.map((e) => e.cible)).toEqual(Array.from({ length: 80 }, (_, i) => `t:${199 - i}`));
    expect(await verify_journal()).toEqual({ intact: true, total: 200 });
  });
});

describe('verify_journal', () => {
  it('answers intact with 0 on an empty journal', async () => {
    expect(await verify_journal()).toEqual({ intact: true, total: 0 });
  });

  const FIELDS = ['utilisateur', 'action', 'cible', 'details', 'hash_precedent', 'hash_courant', 'horodatage'] as const;
  // The last character: changing it keeps the entry in its place in chain order.
  const tamper = (text: string) => text.slice(0, -1) + (text.endsWith('z') ? 'y' : 'z');

  it.each(FIELDS.flatMap((field) => [0, 2, 4].map((i) => [field, i] as const)))(
    'a change of %s at index %i is found there',
    async (field, i) => {
      await appendMany(5);
      const row = (await journal_rows())[i] as JournalEntry;
      await replace({ ...row, [field]: tamper(row[field]) });
      expect(await verify_journal()).toEqual({ intact: false, total: 5, anomalieIndex: i });
    },
  );

  it('finds a removed field, even an empty one that joins to the same text', async () => {
    await append_journal(entry(0));
    const row = await append_journal({ ...entry(1), details: '' });
    await append_journal(entry(2));
    const { details: _, ...withoutDetails } = row;
    await replace(withoutDetails as JournalEntry);
    expect(await verify_journal()).toEqual({ intact: false, total: 3, anomalieIndex: 1 });
  });

  it.each([0, 1, 3])('a deletion at index %i is found at its successor', async (i) => {
    await appendMany(5);
    const row = (await journal_rows())[i] as JournalEntry;
    await (await raw_db()).delete('journal', row.id);
    expect(await verify_journal()).toEqual({ intact: false, total: 4, anomalieIndex: i });
  });

  it('keeps appending after an anomaly, chained to the last entry', async () => {
    await appendMany(3);
    const rows = await journal_rows();
    await replace({ ...(rows[1] as JournalEntry), details: 'falsifié' });
    const next = await append_journal(entry(3));
    expect(next.hash_precedent).toBe(rows[2]?.hash_courant);
    expect(await verify_journal()).toEqual({ intact: false, total: 4, anomalieIndex: 1 });
  });
});
