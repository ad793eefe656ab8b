// The rows of the conflict window: every property of both versions but the
// system ones, named by the module's field labels, differences marked.
import { record_version, type ModuleDef } from '../core';
import type { StoredValues } from './conflict_queue';

const HIDDEN = new Set(['id', 'op_uuid', 'cree_le', 'modifie_le', 'version_enregistrement', 'est_exemple', 'est_formation']);

export interface ConflictRow {
  cle: string;
  champ: string;
  local: string;
  distant: string;
  differs: boolean;
}

function shown(value: unknown): string {
  if (value === undefined || value === null) return '—';
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

export function conflict_rows(local: StoredValues, distant: StoredValues, module: ModuleDef | undefined): ConflictRow[] {
  const keys = [...new Set([...Object.keys(local), ...Object.keys(distant)])].filter((k) => !HIDDEN.has(k));
  return keys.map((cle) => {
    const row = { cle, champ: module?.champs.find((f) => f.cle === cle)?.libelle ?? cle, local: shown(local[cle]), distant: shown(distant[cle]) };
    // Marked as the comparison counts it: by JSON text, so 5 and "5", or null
    // and an absent value, differ although they read alike.
    return { ...row, differs: JSON.stringify(local[cle]) !== JSON.stringify(distant[cle]) };
  });
}

export function version_shown(record: StoredValues): number {
  return record_version(record);
}
