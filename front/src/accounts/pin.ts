// The six-digit rule of PINs and invitation codes, the filter of every field
// that takes them (digits only, six at most), and the keypad and status line
// of the lock screen.
import { STATUS_EMPTY, STATUS_ERROR, STATUS_READY, STATUS_TYPING, STATUS_VERIFYING } from './texts';

export const PIN_LENGTH = 6;

const SIX_DIGITS = /^[0-9]{6}$/;

/** Whether a PIN or an invitation code is exactly six digits 0 to 9. */
export function is_six_digits(text: string): boolean {
  return SIX_DIGITS.test(text);
}

/** What a PIN or code field keeps of what was typed or pasted. */
export function pin_digits(typed: string): string {
  return typed.replace(/[^0-9]/g, '').slice(0, PIN_LENGTH);
}

export type KeypadKey = '0' | '1' | '2' | '3' | '4' | '5' | '6' | '7' | '8' | '9' | 'effacer';

/** The PIN after a keypad press; keys do nothing while the hash runs. */
export function press_key(pin: string, key: KeypadKey, verifying: boolean): string {
  if (verifying) return pin;
  if (key === 'effacer') return pin.slice(0, -1);
  return pin.length < PIN_LENGTH ? pin + key : pin;
}

export function ok_enabled(pin: string, verifying: boolean): boolean {
  return !verifying && pin.length === PIN_LENGTH;
}

export function pin_status(pin: string, verifying: boolean, error: boolean): string {
  if (verifying) return STATUS_VERIFYING;
  if (error) return STATUS_ERROR;
  if (pin.length === 0) return STATUS_EMPTY;
  if (pin.length < PIN_LENGTH) return STATUS_TYPING(pin.length);
  return STATUS_READY;
}
