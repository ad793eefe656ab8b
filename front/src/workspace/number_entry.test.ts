import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { clean_number, shown_number } from './number_entry';

beforeAll(() => loadCore());

describe('number entry', () => {
  it.each([
    ['2 500', 'montant', 2500],
    ['12,5', 'montant', 125],
    ['12,5', 'decimal', 12.5],
    ['-', 'montant', ''],
    ['-.', 'decimal', ''],
    ['1-2', 'entier', ''],
    ['-30', 'montant', -30],
  ] as const)('"%s" (%s) stores %s', (typed, type, stored) => expect(clean_number(typed, type)).toBe(stored));

  it.each([
    [2000, 'montant', '2 000'],
    [-1234567.9, 'entier', '-1 234 567'],
    [12.5, 'decimal', '12,5'],
    ['abc', 'montant', 'abc'],
    ['', 'montant', ''],
  ] as const)('%s (%s) shows "%s"', (value, type, shown) => expect(shown_number(value, type)).toBe(shown));
});
