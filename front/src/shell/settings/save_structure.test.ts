import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { read_parametre } from '../../store/parametres';
import { fresh_store, journal_rows, restore_seams } from '../../store/testing';
import { save_structure } from './save_structure';
import { overlay_structure, with_country } from './structure';

beforeEach(() => fresh_store());
afterEach(restore_seams);

describe('save_structure', () => {
  it('stores the profile with its journal entry and answers the message', async () => {
    const profile = with_country({ ...overlay_structure({}), nomOrganisme: 'ASQ Moukondo' }, 'CD');
    await expect(save_structure(profile, 'Mireille')).resolves.toBe(
      'Identité et préférences documentaires enregistrées.',
    );
    await expect(save_structure({ ...profile, nomOrganisme: '' }, 'Mireille', 'Enregistré.')).resolves.toBe(
      'Enregistré.',
    );
    expect(overlay_structure(await read_parametre('structure'))).toEqual({ ...profile, nomOrganisme: '' });
    expect((await journal_rows()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['Mireille', 'MAJ_PARAMETRES', 'structure', 'ASQ Moukondo'],
      ['Mireille', 'MAJ_PARAMETRES', 'structure', ''],
    ]);
  });
});
