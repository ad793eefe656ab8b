import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { permissions_for_role, role_label } from './roles';

beforeAll(() => loadCore());

describe('permissions by role', () => {
  it.each([
    // role, écrire, supprimer, équipe, paramètres, audit, label
    ['proprietaire', true, true, true, true, true, 'Propriétaire'],
    ['gestionnaire', true, true, false, false, true, 'Gestionnaire'],
    ['operateur', true, false, false, false, false, 'Opérateur'],
    ['lecteur', false, false, false, false, false, 'Lecteur'],
    ['administrateur', false, false, false, false, false, 'Lecteur'],
    ['', false, false, false, false, false, 'Lecteur'],
    ['__proto__', false, false, false, false, false, 'Lecteur'],
    ['Proprietaire', false, false, false, false, false, 'Lecteur'],
  ] as const)('%s', (role, ecrire, supprimer, equipe, parametres, audit, label) => {
    expect(permissions_for_role(role)).toEqual({
      peutEcrire: ecrire,
      peutSupprimer: supprimer,
      peutGererEquipe: equipe,
      peutGererParametres: parametres,
      peutVoirAudit: audit,
    });
    expect(role_label(role)).toBe(label);
  });

  it('grants nothing before anybody signs in', () => {
    expect(permissions_for_role(undefined)).toEqual(permissions_for_role('lecteur'));
  });

  it('hands out copies, so a caller cannot widen a role for everybody', () => {
    const granted = permissions_for_role('lecteur');
    granted.peutEcrire = true;
    expect(permissions_for_role('lecteur').peutEcrire).toBe(false);
  });
});
