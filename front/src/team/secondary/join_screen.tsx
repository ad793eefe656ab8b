// The join screen of a collaborator's device: the invitation code (from the
// address or typed), then the sign-in, with the personalisation block on a
// first access.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { hash_credential, random_hex } from '../../accounts/credentials';
import { PinInput } from '../../accounts/pin_input';
import { AppLogo } from '../../shell/icon';
import { APP_NAME } from '../../shell/texts';
import { pin_digits } from '../../accounts/pin';
import { NO_FACTS, sign_in, validate_invitation, type AccountFacts, type SignInOutcome } from './join_rules';
import type { TeamApi } from './team_api';
import * as T from './texts';

type Tab = 'invitation' | 'connexion';

export interface JoinScreenProps {
  api: TeamApi;
  deviceLabel: string;
  /** The network's name as the desktop gave it, if it answered. */
  structureNom: string;
  /** Digits of the address's invitation code. */
  invite: string;
  /** A message carried from the session that ended (revocation, sign-out). */
  firstMessage: string;
  onSignedIn(outcome: Extract<SignInOutcome, { ok: true }>): void;
}

const EMPTY_INPUT = { password: '', pin: '', newPassword: '', newPasswordConfirm: '', newPin: '', newPinConfirm: '' };

function TextField(p: {
  id: string;
  label: string;
  value: string;
  type?: string;
  readOnly?: boolean;
  autoComplete?: string;
  onValue(value: string): void;
}) {
  return (
    <div class="field">
      <label for={p.id}>{p.label}</label>
      <input
        id={p.id}
        type={p.type ?? 'text'}
        value={p.value}
        readOnly={p.readOnly}
        autoComplete={p.autoComplete ?? 'off'}
        autoCapitalize="none"
        spellcheck={false}
        onInput={(e) => p.onValue(e.currentTarget.value)}
      />
    </div>
  );
}

function PinField(p: { id: string; label: string; value: string; onValue(v: string): void }) {
  return (
    <div class="field">
      <label for={p.id}>{p.label}</label>
      <PinInput id={p.id} value={p.value} placeholder="••••••" onValue={p.onValue} />
    </div>
  );
}

export function JoinScreen(p: JoinScreenProps) {
  const [tab, setTab] = useState<Tab>('invitation');
  const [code, setCode] = useState(() => pin_digits(p.invite));
  const [facts, setFacts] = useState<AccountFacts>(NO_FACTS);
  const [identifiant, setIdentifiant] = useState('');
  const [input, setInput] = useState(EMPTY_INPUT);
  const [info, setInfo] = useState('');
  const [error, setError] = useState(p.firstMessage);
  const [busy, setBusy] = useState(false);
  const field = (key: keyof typeof EMPTY_INPUT) => (value: string) => setInput((s) => ({ ...s, [key]: value }));

  const openInvitation = () => {
    setTab('invitation');
    setError('');
  };
  const openSignIn = () => {
    setTab('connexion');
    setFacts(NO_FACTS);
    setInfo('');
    setError('');
  };

  const submitCode = async (e: JSX.TargetedEvent<HTMLFormElement>) => {
    e.preventDefault();
    if (busy) return;
    setBusy(true);
    setError('');
    try {
      const outcome = await validate_invitation(code, p.api, p.deviceLabel);
      if (!outcome.ok) return setError(outcome.message);
      setFacts(outcome.facts);
      setIdentifiant(outcome.facts.identifiant);
      setInfo(outcome.info);
      setTab('connexion');
    } finally {
      setBusy(false);
    }
  };

  const submitSignIn = async (e: JSX.TargetedEvent<HTMLFormElement>) => {
    e.preventDefault();
    if (busy) return;
    setBusy(true);
    setError('');
    try {
      const outcome = await sign_in({ identifiant, ...input }, facts, {
        api: p.api,
        hash: hash_credential,
        randomHex: random_hex,
        deviceLabel: p.deviceLabel,
      });
      if (outcome.ok) return p.onSignedIn(outcome);
      setFacts(outcome.facts);
      setError(outcome.message);
    } finally {
      setBusy(false);
    }
  };

  const first = facts.firstAccess;
  const validated = facts.code !== '';
  return (
    <div class="gate">
      <div class="gate-card gate-card--join">
        <div class="join-head">
          <AppLogo size={48} />
          <div>
            <h1 class="gate-title">{tab === 'invitation' ? T.TITLE_INVITATION : T.TITLE_SIGN_IN}</h1>
            <p class="gate-subtitle">
              {APP_NAME} · {p.structureNom || T.NETWORK_FALLBACK}
            </p>
          </div>
        </div>
        <div class="tabs join-tabs" role="group">
          <button type="button" class={tab === 'invitation' ? 'tab is-active' : 'tab'} aria-pressed={tab === 'invitation'} onClick={openInvitation}>
            {T.TAB_INVITATION}
          </button>
          <button type="button" class={tab === 'connexion' ? 'tab is-active' : 'tab'} aria-pressed={tab === 'connexion'} onClick={openSignIn}>
            {T.TAB_SIGN_IN}
          </button>
        </div>
        {info !== '' && (
          <p class="message" role="status">
            {info}
          </p>
        )}
        {error !== '' && (
          <p class="message message--error" role="alert">
            {error}
          </p>
        )}
        {tab === 'invitation' ? (
          <form class="join-form" onSubmit={(e) => void submitCode(e)} noValidate>
            <p class="join-help">{T.INVITATION_HELP}</p>
            <div class="field">
              <label for="join-code">{T.CODE_LABEL}</label>
              <input
                id="join-code"
                class="join-code"
                type="text"
                inputMode="numeric"
                pattern="[0-9]*"
                autoComplete="one-time-code"
                maxLength={6}
                placeholder="000000"
                value={code}
                onInput={(e) => {
                  const kept = pin_digits(e.currentTarget.value);
                  e.currentTarget.value = kept;
                  setCode(kept);
                }}
              />
            </div>
            <button type="submit" class="button button--primary" disabled={busy}>
              {busy ? T.CODE_BUSY : T.CODE_SUBMIT}
            </button>
          </form>
        ) : (
          <form class="join-form" onSubmit={(e) => void submitSignIn(e)} noValidate>
            {facts.name !== '' && (
              <p class="join-who">
                <strong>
                  {T.COLLABORATOR}
                  {facts.name}
                </strong>
              </p>
            )}
            <TextField
              id="join-identifiant"
              label={T.ID_LABEL}
              value={identifiant}
              readOnly={validated}
              autoComplete="username"
              onValue={(v) => {
                setIdentifiant(v);
                setFacts((f) => ({ ...f, salt: null }));
              }}
            />
            {facts.hasPassword && (
              <TextField
                id="join-password"
                type="password"
                label={first ? T.PASSWORD_INITIAL : T.PASSWORD_PERSONAL}
                value={input.password}
                autoComplete="current-password"
                onValue={field('password')}
              />
            )}
            <PinField id="join-pin" label={first ? T.PIN_INITIAL : T.PIN_PERSONAL} value={input.pin} onValue={field('pin')} />
            {first && (
              <fieldset class="join-first">
                <legend>{T.FIRST_ACCESS_TITLE}</legend>
                <TextField id="join-new-password" type="password" label={T.NEW_PASSWORD} value={input.newPassword} autoComplete="new-password" onValue={field('newPassword')} />
                <TextField
                  id="join-new-password-confirm"
                  type="password"
                  label={T.NEW_PASSWORD_CONFIRM}
                  value={input.newPasswordConfirm}
                  autoComplete="new-password"
                  onValue={field('newPasswordConfirm')}
                />
                <PinField id="join-new-pin" label={T.NEW_PIN} value={input.newPin} onValue={field('newPin')} />
                <PinField id="join-new-pin-confirm" label={T.NEW_PIN_CONFIRM} value={input.newPinConfirm} onValue={field('newPinConfirm')} />
              </fieldset>
            )}
            <button type="submit" class="button button--primary" disabled={busy}>
              {busy ? T.SUBMIT_BUSY : first ? T.SUBMIT_FIRST : T.SUBMIT}
            </button>
          </form>
        )}
      </div>
    </div>
  );
}
