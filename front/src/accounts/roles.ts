// Roles and the permission set each one grants, read from the rules core:
// the team server applies the very same table to collaborators' requests.
import { callCore } from '../core';

export type RoleKey = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Permissions {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

const NONE: Permissions = {
  peutEcrire: false,
  peutSupprimer: false,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: false,
};

/** Nobody signed in (before start-up ends) has no permission; the core is not needed for that. */
export function permissions_for_role(role: string | undefined): Permissions {
  if (role === undefined) return { ...NONE };
  return callCore('permissions_for_role', [role]) as unknown as Permissions;
}

export function role_label(role: string | undefined): string {
  return callCore('role_label', [role ?? '']) as string;
}
