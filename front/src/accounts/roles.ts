// Roles and the permission set each one grants. An unknown role is a reader
// without any permission: a damaged account must never gain rights.
import { ROLE_FALLBACK_LABEL, ROLE_LABELS } from './texts';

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

const TABLE: Readonly<Record<RoleKey, Permissions>> = {
  proprietaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: true,
    peutGererParametres: true,
    peutVoirAudit: true,
  },
  gestionnaire: { ...NONE, peutEcrire: true, peutSupprimer: true, peutVoirAudit: true },
  operateur: { ...NONE, peutEcrire: true },
  lecteur: NONE,
};

function isRole(role: string): role is RoleKey {
  return Object.prototype.hasOwnProperty.call(TABLE, role);
}

export function permissions_for(role: string | undefined): Permissions {
  return role !== undefined && isRole(role) ? { ...TABLE[role] } : { ...NONE };
}

export function role_label(role: string | undefined): string {
  return role !== undefined && isRole(role) ? (ROLE_LABELS[role] ?? ROLE_FALLBACK_LABEL) : ROLE_FALLBACK_LABEL;
}
