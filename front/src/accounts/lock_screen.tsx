// The lock screen: choose the account, type the six-digit PIN on the keyboard
// or on the keypad, and unlock.
import type { JSX } from 'preact';
import { useMemo, useRef, useState } from 'preact/hooks';
import { AppLogo, Icon } from '../shell/icon';
import { APP_NAME } from '../shell/texts';
import type { Account } from './account_store';
import { hash_credential } from './credentials';
import { ok_enabled, PIN_LENGTH, pin_status, press_key, type KeypadKey } from './pin';
import { PinInput } from './pin_input';
import { initial_identifiant, offered_accounts, sign_in } from './session';
import {
  LOCK_ACCOUNT,
  LOCK_DEFAULT_REASON,
  LOCK_ERASE,
  LOCK_ERASE_NAME,
  LOCK_KEYPAD,
  LOCK_OK,
  LOCK_PIN,
  LOCK_PIN_PLACEHOLDER,
  LOCK_SUBMIT,
  LOCK_VERIFYING_BUTTON,
} from './texts';

const DIGIT_KEYS: readonly KeypadKey[] = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];

function Dots({ count, error }: { count: number; error: boolean }) {
  return (
    <div class={error ? 'pin-dots is-error' : 'pin-dots'} aria-hidden="true">
      {Array.from({ length: PIN_LENGTH }, (_, i) => (
        <span key={i} class={i < count ? 'pin-dot is-filled' : 'pin-dot'} />
      ))}
    </div>
  );
}

export function LockScreen({
  accounts,
  reason,
  onSignedIn,
}: {
  accounts: readonly Account[];
  reason: string;
  onSignedIn(account: Account): void;
}) {
  const offered = useMemo(() => offered_accounts(accounts), [accounts]);
  const [identifiant, setIdentifiant] = useState(() => initial_identifiant(accounts));
  const [pin, setPin] = useState('');
  const [verifying, setVerifying] = useState(false);
  const [error, setError] = useState(false);
  const [message, setMessage] = useState('');
  const pinField = useRef<HTMLInputElement>(null);

  const clearFeedback = () => {
    setError(false);
    setMessage('');
  };

  const submit = async (e?: JSX.TargetedEvent<HTMLFormElement>) => {
    e?.preventDefault();
    if (verifying) return;
    const outcome = await sign_in(identifiant, pin, { accounts, hash: hash_credential, verifying: setVerifying });
    if (outcome.ok) return onSignedIn(outcome.compte);
    setMessage(outcome.message);
    setError(outcome.pinIncorrect);
    if (outcome.pinIncorrect) {
      setPin('');
      pinField.current?.focus();
    }
  };

  const press = (key: KeypadKey) => {
    if (verifying) return;
    if (error || message) clearFeedback();
    setPin((p) => press_key(p, key, false));
  };

  return (
    <main class="gate">
      <form class="gate-card gate-card--lock" aria-labelledby="lock-title" onSubmit={(e) => void submit(e)} noValidate>
        <div class="lock-head">
          <AppLogo size={58} />
          <h1 id="lock-title" class="gate-title gate-title--fit">
            {APP_NAME}
          </h1>
          <p class="gate-subtitle">{reason || LOCK_DEFAULT_REASON}</p>
        </div>
        <div class="field">
          <label for="lock-compte">{LOCK_ACCOUNT}</label>
          {offered.length > 1 ? (
            <select
              id="lock-compte"
              value={identifiant}
              onChange={(e) => {
                setIdentifiant(e.currentTarget.value);
                clearFeedback();
              }}
            >
              {offered.map((a) => (
                <option key={a.id} value={a.identifiant}>
                  {a.nom_complet} ({a.identifiant})
                </option>
              ))}
            </select>
          ) : (
            <input
              id="lock-compte"
              type="text"
              autoComplete="username"
              autoCapitalize="none"
              value={identifiant}
              onInput={(e) => {
                setIdentifiant(e.currentTarget.value);
                clearFeedback();
              }}
            />
          )}
        </div>
        <div class="field">
          <label for="lock-pin">{LOCK_PIN}</label>
          <PinInput
            id="lock-pin"
            inputRef={pinField}
            value={pin}
            invalid={error}
            placeholder={LOCK_PIN_PLACEHOLDER}
            describedBy="lock-status"
            onValue={(p) => {
              setPin(p);
              clearFeedback();
            }}
          />
        </div>
        <Dots count={pin.length} error={error} />
        <p id="lock-status" class={error ? 'pin-status is-error' : 'pin-status'} role="status">
          {pin_status(pin, verifying, error)}
        </p>
        <div class="keypad" role="group" aria-label={LOCK_KEYPAD}>
          {DIGIT_KEYS.map((k) => (
            <button key={k} type="button" class="key" onClick={() => press(k)}>
              {k}
            </button>
          ))}
          <button type="button" class="key key--soft" aria-label={LOCK_ERASE_NAME} onClick={() => press('effacer')}>
            {LOCK_ERASE}
          </button>
          <button type="button" class="key" onClick={() => press('0')}>
            0
          </button>
          <button type="button" class="key key--ok" disabled={!ok_enabled(pin, verifying)} onClick={() => void submit()}>
            {LOCK_OK}
          </button>
        </div>
        <p class={message ? 'message message--error' : 'message message--empty'} role="alert">
          {message}
        </p>
        <button type="submit" class="button button--primary button--block" disabled={verifying}>
          <Icon name="cadenas" size={18} />
          <span>{verifying ? LOCK_VERIFYING_BUTTON : LOCK_SUBMIT}</span>
        </button>
      </form>
    </main>
  );
}
