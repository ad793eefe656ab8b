// A number box (entier, montant, decimal). While the person types, the box
// keeps exactly their text and the stored value follows each keystroke; once
// left it shows the stored value, grouped by thousands, or the typed text
// when it is not a number of this field. Taking the focus never redraws the
// text, so a keyboard focus keeps the browser's selection and typing replaces
// the old amount instead of adding digits to it.
import { useRef, useState } from 'preact/hooks';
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
  onValue(value: number | string): void;
  /** Told when the box is left, with the value it keeps. */
  onLeave?(value: FieldValue | undefined): void;
}

export function NumberBox(p: NumberBoxProps) {
  const [typed, setTyped] = useState<string | null>(null);
  // The value this box last stored: any other value came from elsewhere and wins.
  const stored = useRef<FieldValue | undefined>(undefined);
  const shown = shown_number(p.value, p.type);
  const text = typed !== null && stored.current === p.value ? typed : shown;
  return (
    <input
      id={p.id}
      class="ws-input ws-number"
      type="text"
      inputMode={p.type === 'decimal' ? 'decimal' : 'numeric'}
      value={text}
      placeholder={p.placeholder}
      aria-label={p.label}
      aria-invalid={p.invalid}
      aria-describedby={p.describedBy}
      onInput={(e) => {
        const value = clean_number(e.currentTarget.value, p.type);
        stored.current = value;
        setTyped(e.currentTarget.value);
        p.onValue(value);
      }}
      onBlur={() => {
        setTyped(null);
        p.onLeave?.(p.value);
      }}
    />
  );
}
