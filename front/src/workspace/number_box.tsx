// A number box (entier, montant, decimal): grouped digits once left, the raw
// number while typing; each keystroke stores the cleaned number.
import { useState } from 'preact/hooks';
import type { FieldValue } from '../core';
import { clean_number, shown_number } from './number_entry';

export const NUMERIC_TYPES: ReadonlySet<string> = new Set(['entier', 'montant', 'decimal']);

export interface NumberBoxProps {
  id: string;
  type: string;
  value: FieldValue | undefined;
  placeholder?: string;
  invalid?: boolean;
  describedBy?: string;
  label?: string;
  onValue(value: number | ''): void;
}

export function NumberBox(p: NumberBoxProps) {
  const [focused, setFocused] = useState(false);
  const text = p.value === undefined || p.value === null ? '' : String(p.value);
  return (
    <input
      id={p.id}
      class="ws-input ws-number"
      type="text"
      inputMode={p.type === 'decimal' ? 'decimal' : 'numeric'}
      value={focused ? text : shown_number(p.value, p.type)}
      placeholder={p.placeholder}
      aria-label={p.label}
      aria-invalid={p.invalid}
      aria-describedby={p.describedBy}
      onFocus={(e) => {
        // The raw text goes in before any selection is made on it.
        e.currentTarget.value = text;
        setFocused(true);
      }}
      onBlur={() => setFocused(false)}
      // Keep what the person typed on screen; the stored number follows.
      onInput={(e) => p.onValue(clean_number(e.currentTarget.value, p.type))}
    />
  );
}
