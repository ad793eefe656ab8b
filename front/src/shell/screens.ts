// The screens of the application: the title of their context bar, which bars
// they show and who may open them. Screens whose content comes with later
// versions are declared but not offered.
import type { Permissions } from '../accounts/roles';

export type ScreenKey =
  | 'accueil'
  | 'module'
  | 'parametres'
  | 'mises_a_jour'
  | 'equipe'
  | 'journal'
  | 'formation'
  | 'aide'
  | 'apropos';

export interface ScreenInfo {
  titre: string;
  barreContexte: boolean;
  boutonAccueil: boolean;
  barreBas: boolean;
  permission?: keyof Permissions;
  principalSeulement: boolean;
  /** Drawn by this build; the menus offer only these. */
  disponible: boolean;
}

export const SCREENS: Readonly<Record<ScreenKey, ScreenInfo>> = {
  accueil: { titre: 'Tableau de bord', barreContexte: false, boutonAccueil: false, barreBas: true, principalSeulement: false, disponible: true },
  module: { titre: 'Module métier', barreContexte: false, boutonAccueil: false, barreBas: true, principalSeulement: false, disponible: true },
  parametres: { titre: 'Paramètres', barreContexte: true, boutonAccueil: true, barreBas: false, permission: 'peutGererParametres', principalSeulement: true, disponible: true },
  mises_a_jour: { titre: 'Mises à jour & Nouveautés', barreContexte: true, boutonAccueil: true, barreBas: false, principalSeulement: true, disponible: true },
  equipe: { titre: 'Équipe & Wi-Fi local', barreContexte: true, boutonAccueil: true, barreBas: false, permission: 'peutGererEquipe', principalSeulement: true, disponible: true },
  journal: { titre: "Journal d'audit SHA-256", barreContexte: true, boutonAccueil: true, barreBas: false, permission: 'peutVoirAudit', principalSeulement: true, disponible: true },
  formation: { titre: 'Formation hors ligne', barreContexte: true, boutonAccueil: true, barreBas: false, principalSeulement: false, disponible: true },
  aide: { titre: 'Aide interactive', barreContexte: true, boutonAccueil: true, barreBas: false, principalSeulement: false, disponible: true },
  apropos: { titre: 'À propos', barreContexte: true, boutonAccueil: true, barreBas: false, principalSeulement: false, disponible: true },
};

export interface Access {
  secondary: boolean;
  perms: Permissions;
}

// Principal-only screens are refused on a secondary device; guarded ones without their permission.
export function may_open(key: ScreenKey, access: Access): boolean {
  const info = SCREENS[key];
  if (!info.disponible) return false;
  if (info.principalSeulement && access.secondary) return false;
  return info.permission === undefined || access.perms[info.permission];
}
