// First start on the principal device: the owner's account and the
// organisation, in two steps. The draft keeps what was typed, never the PIN.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { COUNTRIES, country_option_text } from '../shell/settings/countries';
import { AppLogo } from '../shell/icon';
import { APP_NAME } from '../shell/texts';
import { StoreError } from '../store/errors';
import { create_owner, type Account, type Structure } from './account_store';
import { PinInput } from './pin_input';
import {
  check_setup,
  clear_setup_draft,
  read_setup_draft,
  setup_structure,
  write_setup_draft,
  type SetupFields,
} from './setup_form';
import {
  SETUP_CITY,
  SETUP_COUNTRY,
  SETUP_CREATING,
  SETUP_FAILED,
  SETUP_FUNCTION,
  SETUP_IDENTIFIANT,
  SETUP_NEXT,
  SETUP_ORGANISATION,
  SETUP_PIN,
  SETUP_PREVIOUS,
  SETUP_SIGNATORY,
  SETUP_STEP,
  SETUP_SUBMIT,
  SETUP_SUBTITLE,
} from './texts';

type TextKey = Exclude<keyof SetupFields, 'etape' | 'paysCode'>;

export function SetupScreen({ onCreated }: { onCreated(account: Account, structure: Structure): void }) {
  const [fields, setFields] = useState<SetupFields>(() => read_setup_draft());
  const [pin, setPin] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const latest = useRef(fields);

  // Every change is written at once: the window may close right after a keystroke.
  // A refusal speaks of what was submitted: any change or step after it clears it.
  const set = (change: Partial<SetupFields>, keepError = false) => {
    const next = { ...latest.current, ...change };
    latest.current = next;
    write_setup_draft(next);
    setFields(next);
    if (!keepError) setError('');
  };

  const submit = async (e?: JSX.TargetedEvent<HTMLFormElement>) => {
    e?.preventDefault();
    const refusal = check_setup(fields.identifiant, pin);
    setError(refusal ?? '');
    if (refusal !== null) {
      // Both rules are about step 1: show the field at fault.
      set({ etape: 1 }, true);
      return;
    }
    const structure = setup_structure(fields);
    setBusy(true);
    try {
      const account = await create_owner(fields.identifiant.trim(), pin, structure);
      clear_setup_draft();
      onCreated(account, structure);
    } catch (cause) {
      console.error(cause);
      setError(cause instanceof StoreError ? cause.message : SETUP_FAILED);
      setBusy(false);
    }
  };

  const text = (key: TextKey, label: string, id: string, extra = '') => (
    <div class={`field ${extra}`}>
      <label for={id}>{label}</label>
      <input
        id={id}
        type="text"
        autoComplete="off"
        value={fields[key]}
        onInput={(e) => set({ [key]: e.currentTarget.value })}
      />
    </div>
  );

  return (
    <main class="gate">
      <form class="gate-card gate-card--setup" aria-labelledby="setup-title" onSubmit={(e) => void submit(e)} noValidate>
        <div class="gate-card__head">
          <AppLogo size={52} />
          <div>
            <h1 id="setup-title" class="gate-title">
              {APP_NAME}
            </h1>
            <p class="gate-subtitle">{SETUP_SUBTITLE}</p>
          </div>
        </div>
        <ol class="steps" aria-label={SETUP_STEP(fields.etape)}>
          <li class={fields.etape === 1 ? 'is-current' : 'is-done'} aria-hidden="true" />
          <li class={fields.etape === 2 ? 'is-current' : ''} aria-hidden="true" />
        </ol>
        <p class="steps-label">{SETUP_STEP(fields.etape)}</p>
        {fields.etape === 1 ? (
          <div class="form-grid">
            {text('identifiant', SETUP_IDENTIFIANT, 'setup-identifiant', 'field--wide')}
            <div class="field field--wide">
              <label for="setup-pin">{SETUP_PIN}</label>
              <PinInput
                id="setup-pin"
                value={pin}
                onValue={(value) => {
                  setPin(value);
                  setError('');
                }}
              />
            </div>
            <div class="field field--wide">
              <label for="setup-pays">{SETUP_COUNTRY}</label>
              <select id="setup-pays" value={fields.paysCode} onChange={(e) => set({ paysCode: e.currentTarget.value })}>
                {COUNTRIES.map((c) => (
                  <option key={c.code} value={c.code}>
                    {country_option_text(c)}
                  </option>
                ))}
              </select>
            </div>
          </div>
        ) : (
          <div class="form-grid form-grid--setup">
            {text('nomOrganisme', SETUP_ORGANISATION, 'setup-nom', 'field--w65')}
            {text('villeSignature', SETUP_CITY, 'setup-ville', 'field--w35')}
            {text('signataireNom', SETUP_SIGNATORY, 'setup-signataire', 'field--w60')}
            {text('signataireFonction', SETUP_FUNCTION, 'setup-fonction', 'field--w40')}
          </div>
        )}
        <p class={error ? 'message message--error' : 'message message--empty'} role="alert">
          {error}
        </p>
        {busy && (
          <p class="busy-line" role="status">
            {SETUP_CREATING}
          </p>
        )}
        <div class="gate-actions">
          {fields.etape === 1 ? (
            <button type="button" class="button" onClick={() => set({ etape: 2 })}>
              {SETUP_NEXT}
            </button>
          ) : (
            <button type="button" class="button" onClick={() => set({ etape: 1 })}>
              {SETUP_PREVIOUS}
            </button>
          )}
          <button type="submit" class="button button--primary" disabled={busy}>
            {SETUP_SUBMIT}
          </button>
        </div>
      </form>
    </main>
  );
}
