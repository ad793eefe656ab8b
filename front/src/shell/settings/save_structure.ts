// Saving the organisation profile: one settings row and its journal entry,
// written together.
import type { Structure } from '../../accounts/account_store';
import { write_parametre } from '../../store/parametres';
import { SAVED } from './texts';

export async function save_structure(
  profile: Structure,
  utilisateur: string,
  message: string = SAVED,
): Promise<string> {
  await write_parametre('structure', profile, {
    utilisateur,
    action: 'MAJ_PARAMETRES',
    cible: 'structure',
    details: profile.nomOrganisme,
  });
  return message;
}
