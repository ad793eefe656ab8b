// Form values: draft key, computed values and the checks before a save.
import { check_date, computed_values, type FieldDef, type ModuleDef, type RecordValues } from '../core';
import { NEGATIVE, REQUIRED } from './texts';

export function draft_key(moduleId: string, training: boolean): string {
  return `veldor-draft-${moduleId}-${training ? 'form' : 'op'}`;
}

export function read_draft(key: string): RecordValues | null {
  try {
    const text = localStorage.getItem(key);
    if (text === null) return null;
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? (parsed as RecordValues) : null;
  } catch {
    return null;
  }
}

export function write_draft(key: string, values: RecordValues): void {
  try {
    localStorage.setItem(key, JSON.stringify(values));
  } catch {
    // A draft that cannot be kept is not worth stopping the typing for.
  }
}

export function remove_draft(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing to undo.
  }
}

/** Draft values win over the initial ones unless missing or empty. */
export function with_draft(initial: RecordValues, draft: RecordValues | null): RecordValues {
  if (draft === null) return initial;
  const out: RecordValues = { ...initial };
  for (const [k, v] of Object.entries(draft)) if (v !== '' && v !== null && k in initial) out[k] = v;
  return out;
}

export function computed(module: ModuleDef, values: RecordValues): RecordValues {
  return computed_values(module.id, values);
}

function blank(v: RecordValues[string] | undefined): boolean {
  return v === undefined || v === null || String(v).trim() === '';
}

/** The first failing rule of every field, by key. */
export function validate(fields: readonly FieldDef[], values: RecordValues): Record<string, string> {
  const errors: Record<string, string> = {};
  for (const f of fields) {
    const v = values[f.cle];
    if (f.obligatoire === true && blank(v)) errors[f.cle] = REQUIRED(f.libelle);
    else if (f.type === 'date' && !blank(v)) {
      const check = check_date(String(v));
      if (!check.valide) errors[f.cle] = check.message;
    } else if ((f.type === 'entier' || f.type === 'montant') && !blank(v) && Number(v) < 0) {
      errors[f.cle] = NEGATIVE(f.libelle);
    }
  }
  return errors;
}
