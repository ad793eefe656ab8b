// Counts as the screens show them: whole numbers written by the core.
import { display_value, type FieldDef } from '../core';

const COUNT_FIELD: FieldDef = { cle: 'nombre', libelle: '', type: 'entier' };

export function count_text(n: number): string {
  return display_value(COUNT_FIELD, n);
}

export function total_of(counts: Readonly<Record<string, number>>): number {
  return Object.values(counts).reduce((sum, n) => sum + n, 0);
}
