// "Vérifier un code d'invitation (15 minutes)": the owner checks a code on this device.
import type { JSX } from 'preact';
import { pin_digits } from '../accounts/pin';
import * as T from './texts';

export function CodeCheck(p: { code: string; busy: boolean; onChange(code: string): void; onCheck(): void }) {
  const submit = (e: JSX.TargetedEvent<HTMLFormElement>) => {
    e.preventDefault();
    p.onCheck();
  };
  return (
    <form class="card team-section" aria-labelledby="team-check-title" onSubmit={submit}>
      <h2 id="team-check-title">{T.CHECK_TITLE}</h2>
      <div class="team-check">
        <div class="field">
          <label for="eq-code">{T.CHECK_FIELD}</label>
          <input
            id="eq-code"
            type="text"
            inputMode="numeric"
            autocomplete="off"
            value={p.code}
            onInput={(e) => {
              const digits = pin_digits(e.currentTarget.value);
              e.currentTarget.value = digits;
              p.onChange(digits);
            }}
          />
        </div>
        <button type="submit" class="button button--primary" disabled={p.busy}>{T.CHECK_SUBMIT}</button>
      </div>
    </form>
  );
}
