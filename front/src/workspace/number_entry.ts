// Number entry: what a keystroke stores and what the box shows once left. The
// rules live in the core; these names keep the screens' calls short.
import type { FieldValue } from '../core';
import { clean_number_entry, number_entry_text } from './rules';

/** The value stored after a keystroke: a number, or empty text. */
export function clean_number(typed: string, type: string): number | '' {
  return clean_number_entry(type, typed);
}

/** The text shown while the box does not have the focus. */
export function shown_number(value: FieldValue | undefined, type: string): string {
  return number_entry_text(type, value ?? '', false);
}
