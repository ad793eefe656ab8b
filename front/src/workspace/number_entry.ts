// Number entry: what a keystroke stores, what the box shows once left, and
// why a value cannot be saved. The rules live in the core; these names keep
// the screens' calls short.
import type { FieldDef, FieldValue } from '../core';
import { clean_number_entry, number_entry_error, number_entry_text } from './rules';

/** The value stored after a keystroke: a number, empty text, or the text as typed when it is no number of this field. */
export function clean_number(typed: string, type: string): number | string {
  return clean_number_entry(type, typed);
}

/** The text shown while the box does not have the focus. */
export function shown_number(value: FieldValue | undefined, type: string): string {
  return number_entry_text(type, value ?? '', false);
}

/** "Le champ « X » n'accepte pas de décimales.", or "" when the value can be saved. */
export function number_error(field: FieldDef, value: FieldValue | undefined): string {
  return number_entry_error(field, value ?? '');
}
