import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installUuidForTests } from './clock';
import { StoreError } from './errors';
import { read_parametre, write_parametre } from './parametres';
import { dump_store, fresh_store, journal_rows, restore_seams } from './testing';

beforeEach(() => fresh_store());
afterEach(restore_seams);

const MAJ = (details: string) => ({ utilisateur: 'awa', action: 'MAJ_PARAMETRES', cible: 'structure', details });

describe('parametres', () => {
  it('reads what was written; absent keys read as undefined', async () => {
    expect(await read_parametre('structure')).toBeUndefined();
    await write_parametre('structure', { nomOrganisme: 'A' });
    await write_parametre('structure', { nomOrganisme: 'B' }, MAJ('B'));
    expect(await read_parametre('structure')).toEqual({ nomOrganisme: 'B' });
    expect((await journal_rows()).map((e) => `${e.action} ${e.cible} ${e.details}`)).toEqual(['MAJ_PARAMETRES structure B']);
  });

  it('writes neither the value nor the entry when the entry fails', async () => {
    await write_parametre('structure', { nomOrganisme: 'A' }, MAJ('A'));
    const before = await dump_store();
    const taken = (await journal_rows())[0]?.id ?? '';
    installUuidForTests(() => taken);
    await expect(
      write_parametre('structure', { nomOrganisme: 'B' }, MAJ('B')),
    ).rejects.toBeInstanceOf(StoreError);
    expect(await dump_store()).toEqual(before);
  });
});
