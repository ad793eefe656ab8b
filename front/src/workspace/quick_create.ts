// Quick creation of a referenced record: which fields it asks for and the
// checks before the record goes to the store.
import { check_date, computed_values, type FieldDef, type ModuleDef, type RecordValues } from '../core';
import { QUICK_CREATE_DATE, QUICK_CREATE_READER } from './form_texts';
import { NUMERIC_TYPES } from './number_box';
import { number_error } from './number_entry';
import { REQUIRED } from './texts';

/** How many fields the quick creation asks for. */
export const QUICK_FIELD_COUNT = 6;

/** The first fields a person types in: computed and long texts are left to the full form. */
export function quick_fields(target: ModuleDef): FieldDef[] {
  return target.champs.filter((f) => f.type !== 'calcule' && f.type !== 'textarea').slice(0, QUICK_FIELD_COUNT);
}

export type QuickCheck = { ok: true; values: RecordValues } | { ok: false; message: string };

function blank(v: RecordValues[string] | undefined): boolean {
  return v === undefined || v === null || String(v).trim() === '';
}

/** The values to create, or the first reason not to, in field order. */
export function check_quick_create(target: ModuleDef, values: RecordValues, canWrite: boolean): QuickCheck {
  if (!canWrite) return { ok: false, message: QUICK_CREATE_READER };
  const computed = computed_values(target.id, values);
  const out: RecordValues = { ...values };
  for (const f of target.champs) {
    if (f.type === 'calcule') out[f.cle] = computed[f.cle] ?? '';
    const v = out[f.cle];
    if (f.obligatoire === true && blank(v)) return { ok: false, message: REQUIRED(f.libelle) };
    const numberError = NUMERIC_TYPES.has(f.type) ? number_error(f, v) : '';
    if (numberError !== '') return { ok: false, message: numberError };
    if (f.type === 'date' && !blank(v)) {
      const check = check_date(String(v).trim());
      if (!check.valide) return { ok: false, message: QUICK_CREATE_DATE(f.libelle, check.message) };
    }
  }
  return { ok: true, values: { ...out, est_exemple: false } };
}

/** The creation's initial values; a drop-down without an empty entry starts on its first option. */
export function quick_start(target: ModuleDef, initial: RecordValues): RecordValues {
  const out: RecordValues = { ...initial };
  for (const f of quick_fields(target)) {
    const options = f.options ?? [];
    const isChoice = f.type === 'select' || f.type === 'statut';
    if (isChoice && options.length > 0 && !options.includes(String(out[f.cle] ?? ''))) out[f.cle] = options[0]!;
  }
  return out;
}
