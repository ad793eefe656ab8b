// Form values: draft key, computed values and the checks before a save.
import { computed_values, type FieldDef, type FieldValue, type ModuleDef, type RecordValues } from '../core';
import { clean_number_entry, record_labels, validate_record } from './rules';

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

/** The first failing rule of every field, by key; the core owns the rules. */
export function validate(fields: readonly FieldDef[], values: RecordValues): Record<string, string> {
  return validate_record(fields, values);
}

/** Referenced value → form field it fills, and whether it is a number there. */
const FILLED_FROM_REFERENCE: readonly { from: string; to: string; number: boolean }[] = [
  { from: 'prix_unitaire', to: 'prix_unitaire', number: true },
  { from: 'chauffeur_nom', to: 'chauffeur_nom', number: false },
  { from: 'versement_attendu', to: 'montant_attendu', number: true },
];

function has_value(v: FieldValue | undefined): v is Exclude<FieldValue, null> {
  return v !== undefined && v !== null && String(v).trim() !== '';
}

/**
 * The values after `cle`, a field pointing at another table, took `typed`:
 * when the text is the label of a referenced record, that record's related
 * values fill the matching fields of the form.
 */
export function fill_from_reference(
  fields: readonly FieldDef[],
  values: RecordValues,
  cle: string,
  typed: string,
  referenced: readonly RecordValues[],
): RecordValues {
  const next: RecordValues = { ...values, [cle]: typed };
  const field = fields.find((f) => f.cle === cle);
  const wanted = typed.trim();
  if (field?.reference === undefined || field.reference === '' || wanted === '' || referenced.length === 0) return next;
  const labels = record_labels(referenced);
  const index = labels.findIndex((l) => l === wanted);
  const source = index < 0 ? undefined : referenced[index];
  if (source === undefined) return next;
  const keys = new Set(fields.map((f) => f.cle));
  for (const rule of FILLED_FROM_REFERENCE) {
    const v = source[rule.from];
    if (!keys.has(rule.to) || !has_value(v)) continue;
    if (!rule.number) next[rule.to] = String(v);
    else {
      const n = typeof v === 'number' ? v : clean_number_entry('decimal', String(v));
      if (typeof n === 'number') next[rule.to] = n;
    }
  }
  return next;
}
