// Number entry: what a keystroke stores and what the box shows once left.
import type { FieldValue } from '../core';

const BLANKS = /[\s\u00a0\u202f]/g;

/** The value stored after a keystroke: a number, or empty text. */
export function clean_number(typed: string, type: string): number | '' {
  let t = typed.replace(BLANKS, '').replace(',', '.');
  t = type === 'decimal' ? t.replace(/[^0-9.-]/g, '') : t.replace(/[^0-9-]/g, '');
  if (t === '' || t === '-' || t === '.' || t === '-.') return '';
  const n = Number(t);
  return Number.isFinite(n) ? n : '';
}

function group(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
}

/** The text shown while the box does not have the focus. */
export function shown_number(value: FieldValue | undefined, type: string): string {
  if (value === undefined || value === null || value === '') return '';
  const raw = String(value);
  const n = Number(raw.replace(BLANKS, '').replace(',', '.'));
  if (!Number.isFinite(n)) return raw;
  if (type === 'decimal') {
    return new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 4, useGrouping: true })
      .format(n)
      .replace(/[\u00a0\u202f]/g, ' ');
  }
  const whole = Math.trunc(n);
  return `${whole < 0 ? '-' : ''}${group(String(Math.abs(whole)))}`;
}
