// A masked PIN field with the numeric keypad of phones: digits only, six at most.
import type { Ref } from 'preact';
import { pin_digits, PIN_LENGTH } from './pin';

export function PinInput({
  id,
  value,
  invalid = false,
  placeholder,
  inputRef,
  describedBy,
  onValue,
}: {
  id: string;
  value: string;
  invalid?: boolean;
  placeholder?: string;
  inputRef?: Ref<HTMLInputElement>;
  describedBy?: string;
  onValue(pin: string): void;
}) {
  return (
    <input
      ref={inputRef}
      id={id}
      class={invalid ? 'pin-input is-invalid' : 'pin-input'}
      type="password"
      inputMode="numeric"
      pattern="[0-9]*"
      autoComplete="off"
      maxLength={PIN_LENGTH}
      placeholder={placeholder}
      aria-invalid={invalid}
      aria-describedby={describedBy}
      value={value}
      onInput={(e) => {
        const kept = pin_digits(e.currentTarget.value);
        // The field must show what is kept even when the state does not change.
        e.currentTarget.value = kept;
        onValue(kept);
      }}
    />
  );
}
