import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id } from '../core';
import { clean_number, number_error, shown_number } from './number_entry';

beforeAll(() => loadCore());

// What a treasurer types, what is stored, and what the box shows once left.
describe('number entry', () => {
  it.each([
    ['2 500', 'montant', 2500, '2 500'],
    ['1.500', 'montant', 1500, '1 500'],
    ['1,500', 'montant', 1500, '1 500'],
    ['1\u00a0000\u00a0000', 'entier', 1000000, '1 000 000'],
    ['1 500,00', 'montant', 1500, '1 500'],
    ['1 500,50', 'montant', '1 500,50', '1 500,50'],
    ['12,5', 'montant', '12,5', '12,5'],
    ['12a', 'entier', '12a', '12a'],
    ['12,5', 'decimal', 12.5, '12,5'],
    ['-', 'montant', '', ''],
    ['-30', 'montant', -30, '-30'],
  ] as const)('"%s" (%s) stores %s and shows "%s"', (typed, type, stored, shown) => {
    expect(clean_number(typed, type)).toBe(stored);
    expect(shown_number(clean_number(typed, type), type)).toBe(shown);
  });

  it('says why a value cannot be saved, and nothing once mended', () => {
    const paid = module_by_id('module5').champs.find((f) => f.cle === 'montant_verse')!;
    expect(number_error(paid, '1 500,50')).toBe("Le champ « Somme encaissée/payée » n'accepte pas de décimales.");
    expect(number_error(paid, 'abc')).toBe('Le champ « Somme encaissée/payée » doit contenir un nombre.');
    expect(number_error(paid, 1500)).toBe('');
    expect(number_error(paid, '')).toBe('');
  });
});
