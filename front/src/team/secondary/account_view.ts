// The account a collaborator's device receives from the desktop: the same
// fields as a stored account, its salt and hashes always blank.
import type { Account } from '../../accounts/account_store';
import type { Json } from './team_api';

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** Null when the answer holds no usable account. */
export function account_from_view(view: unknown): Account | null {
  if (typeof view !== 'object' || view === null || Array.isArray(view)) return null;
  const v = view as Json;
  const identifiant = text(v.identifiant);
  if (identifiant === '') return null;
  return {
    id: text(v.id),
    identifiant,
    nom_affiche: text(v.nom_affiche),
    nom_complet: text(v.nom_complet) || identifiant,
    role: text(v.role),
    sel_hex: '',
    pin_hash_hex: '',
    actif: v.actif !== false,
    premier_acces: v.premier_acces === true,
    cree_le: text(v.cree_le),
  };
}
