import { describe, expect, it } from 'vitest';
import { is_six_digits, ok_enabled, pin_digits, pin_status, press_key, type KeypadKey } from './pin';

describe('PIN field', () => {
  it.each([
    ['123456', '123456'],
    ['12a3b4', '1234'],
    ['1234567890', '123456'],
    [' 12 34 56 ', '123456'],
    ['abcdef', ''],
    ['١٢٣٤٥٦', ''], // digits of other scripts are not PIN digits
    ['12.5e3', '1253'],
  ])('keeps %j as %j', (typed, kept) => {
    expect(pin_digits(typed)).toBe(kept);
  });
});

describe('six digits', () => {
  it.each([
    ['123456', true],
    ['000000', true],
    ['12345', false],
    ['1234567', false],
    ['12345a', false],
    [' 123456', false],
    ['١٢٣٤٥٦', false],
  ])('%j is six digits: %s', (text, six) => {
    expect(is_six_digits(text)).toBe(six);
  });
});

describe('keypad', () => {
  const run = (keys: KeypadKey[], start = '', verifying = false) =>
    keys.reduce((pin, key) => press_key(pin, key, verifying), start);

  it.each<[string, KeypadKey[], string, string]>([
    ['appends digits', ['1', '2', '3'], '', '123'],
    ['stops at six', ['7', '8', '9'], '12345', '123457'],
    ['erases the last digit', ['effacer'], '1234', '123'],
    ['erasing nothing stays empty', ['effacer', 'effacer'], '', ''],
    ['types after erasing', ['effacer', '0'], '123456', '123450'],
  ])('%s', (_, keys, start, expected) => {
    expect(run(keys, start)).toBe(expected);
  });

  it('does nothing while verifying', () => {
    expect(run(['1', 'effacer'], '12345', true)).toBe('12345');
  });

  it.each([
    ['', false, false],
    ['12345', false, false],
    ['123456', false, true],
    ['123456', true, false],
  ])('OK with %j (verifying %s) enabled: %s', (pin, verifying, enabled) => {
    expect(ok_enabled(pin, verifying)).toBe(enabled);
  });
});

describe('status line', () => {
  it.each([
    ['123456', true, true, 'Vérification sécurisée…'],
    ['', false, true, 'Code PIN erroné — saisissez vos 6 chiffres'],
    ['', false, false, 'Saisissez vos 6 chiffres'],
    ['1', false, false, 'Saisie en cours : 1 / 6 chiffres'],
    ['12345', false, false, 'Saisie en cours : 5 / 6 chiffres'],
    ['123456', false, false, '6 / 6 chiffres saisis — prêt à déverrouiller'],
  ])('%j verifying=%s error=%s', (pin, verifying, error, line) => {
    expect(pin_status(pin, verifying, error)).toBe(line);
  });
});
