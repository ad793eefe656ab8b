import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { permissions_for, role_label } from './roles';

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
    expect(permissions_for(role)).toEqual({
      peutEcrire: ecrire,
      peutSupprimer: supprimer,
      peutGererEquipe: equipe,
      peutGererParametres: parametres,
      peutVoirAudit: audit,
    });
    expect(role_label(role)).toBe(label);
  });

  it('grants nothing before anybody signs in', () => {
    expect(permissions_for(undefined)).toEqual(permissions_for('lecteur'));
  });

  it('hands out copies, so a caller cannot widen a role for everybody', () => {
    const granted = permissions_for('lecteur');
    granted.peutEcrire = true;
    expect(permissions_for('lecteur').peutEcrire).toBe(false);
  });
});
