import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { catalogue } from '../core';
import { clear_examples, load_examples } from './examples';
import { count_module_records, list_records, save_record } from './records';
import { fresh_store, journal_rows, restore_seams } from './testing';
import { read_tombstones } from './tombstones';

beforeEach(() => fresh_store());
afterEach(restore_seams);

const journal = async () => (await journal_rows()).map((e) => `${e.action} ${e.cible} ${e.details}`);
const FIVE_THREES = { module1: 3, module2: 3, module3: 3, module4: 3, module5: 3 };

describe('examples', () => {
  it('loads 15 then 0, journalling both runs', async () => {
    expect(await load_examples('awa')).toBe(15);
    expect(await load_examples('awa')).toBe(0);
    expect(await journal()).toEqual(['GENERATION_EXEMPLES tous_modules nb=15', 'GENERATION_EXEMPLES tous_modules nb=0']);
    expect(await count_module_records()).toEqual(FIVE_THREES);
  });

  it('stores each example with its id, operation, flags and computed fields', async () => {
    await load_examples('awa');
    const [first] = await list_records('menages_adherents_quartier');
    expect(first).toMatchObject({
      id: 'ex-module1-1',
      op_uuid: 'op-ex-module1-1',
      version_enregistrement: 1,
      cree_le: '2026-11-20T08:15:30.000Z',
      modifie_le: '2026-11-20T08:15:30.000Z',
      est_exemple: true,
      est_formation: false,
      num_parcelle: catalogue()[0]?.exemples[0]?.num_parcelle,
    });
    for (const dues of await list_records('cotisations_caisse_quartier')) {
      const rest = Math.max(0, Number(dues.montant_attendu) - Number(dues.montant_verse));
      expect(dues.reste_a_payer).toBe(rest);
    }
  });

  it('clears only records still flagged, without tombstones, and journals the count', async () => {
    await load_examples('awa');
    await save_record('menages_adherents_quartier', { id: 'ex-module1-1', est_exemple: false, chef_menage: 'Modifié' }, 'awa');
    await save_record('menages_adherents_quartier', { id: 'mine' }, 'awa');
    expect(await clear_examples('awa')).toBe(14);
    expect((await list_records('menages_adherents_quartier')).map((r) => r.id).sort()).toEqual(['ex-module1-1', 'mine']);
    expect(await read_tombstones()).toEqual([]);
    expect((await journal()).at(-1)).toBe('EFFACEMENT_EXEMPLES tous_modules nb=14');
    // The edited example keeps its id, so a new load leaves it alone.
    expect(await load_examples('awa')).toBe(14);
    expect((await list_records('menages_adherents_quartier')).find((r) => r.id === 'ex-module1-1')?.chef_menage).toBe('Modifié');
  });
});
