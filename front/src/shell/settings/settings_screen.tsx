// The settings screen: the identity of the organisation and the display of
// forms, each reachable by its tab; the message line reports the last action.
import { useState } from 'preact/hooks';
import { StoreError } from '../../store/errors';
import { clear_examples, load_examples } from '../../store/examples';
import { devicePrefs } from '../prefs';
import { useShell } from '../shell_context';
import { CLOSE } from '../texts';
import { DisplaySection } from './display_section';
import { apply_form_display, form_display_defaults, read_form_display, type FormDisplay } from './form_display';
import { IdentitySection } from './identity_section';
import { save_structure } from './save_structure';
import { overlay_structure } from './structure';
import { BackupButtons } from '../../exchange/backup_buttons';
import {
  EXAMPLES_CLEARED,
  EXAMPLES_CREATED,
  EXAMPLES_FAILED,
  SAVE_FAILED,
  SHOW_ALL,
  TAB_DISPLAY,
  TAB_IDENTITY,
  TABS_NAME,
} from './texts';

type Tab = 'identite' | 'affichage';

const TABS: ReadonlyArray<[Tab, string]> = [
  ['identite', TAB_IDENTITY],
  ['affichage', TAB_DISPLAY],
];

// The message line is launch state: it outlives a visit to another screen.
let lastMessage: { text: string; error: boolean } | null = null;

export function SettingsScreen() {
  const shell = useShell();
  const [tab, setTab] = useState<Tab | null>(null);
  const [message, setMessageState] = useState(lastMessage);
  const [busy, setBusy] = useState(false);
  const env = { phone: shell.phone, prefs: devicePrefs, root: document.documentElement };
  const [display, setDisplay] = useState<FormDisplay>(() => read_form_display(shell.account.id, env));

  const setMessage = (m: { text: string; error: boolean } | null) => {
    lastMessage = m;
    setMessageState(m);
  };

  const run = async (work: () => Promise<string>, failure: string) => {
    setBusy(true);
    try {
      setMessage({ text: await work(), error: false });
    } catch (cause) {
      console.error(cause);
      // A store failure says what it is (storage full, newer version…); anything else the action's own text.
      setMessage({ text: cause instanceof StoreError ? cause.message : failure, error: true });
    } finally {
      setBusy(false);
    }
  };

  const saveIdentity = () =>
    run(async () => {
      const message = await save_structure(shell.structure, shell.account.identifiant);
      void shell.team.changed();
      return message;
    }, SAVE_FAILED);
  const loadExamples = () =>
    run(async () => {
      const n = await load_examples(shell.account.identifiant);
      await shell.refreshCounts();
      return EXAMPLES_CREATED(n);
    }, EXAMPLES_FAILED);
  const clearExamples = () =>
    run(async () => {
      const n = await clear_examples(shell.account.identifiant);
      await shell.refreshCounts();
      return EXAMPLES_CLEARED(n);
    }, EXAMPLES_FAILED);
  const changeDisplay = (values: FormDisplay) =>
    setDisplay(apply_form_display(values, shell.account.id, env));

  const shown = (t: Tab) => tab === null || tab === t;
  return (
    <div class="page settings-page">
      <div class="tabs" role="group" aria-label={TABS_NAME}>
        {TABS.map(([key, label]) => (
          <button
            key={key}
            type="button"
            class={tab === key ? 'tab is-active' : 'tab'}
            aria-pressed={tab === key}
            onClick={() => setTab(tab === key ? null : key)}
          >
            {label}
          </button>
        ))}
        {tab !== null && (
          <button type="button" class="tab tab--all" onClick={() => setTab(null)}>
            {SHOW_ALL}
          </button>
        )}
      </div>
      {message && (
        <div class={message.error ? 'message message--error message--closable' : 'message message--ok message--closable'} role="status">
          <span>{message.text}</span>
          <button type="button" class="link-button" onClick={() => setMessage(null)}>
            {CLOSE}
          </button>
        </div>
      )}
      {shown('identite') && (
        <IdentitySection
          profile={shell.structure}
          busy={busy}
          onChange={shell.setStructure}
          onSave={() => void saveIdentity()}
        />
      )}
      {shown('affichage') && (
        <DisplaySection
          values={display}
          phone={shell.phone}
          busy={busy}
          canWrite={shell.perms.peutEcrire && !shell.secondary}
          onValues={changeDisplay}
          onReset={() => changeDisplay(form_display_defaults(shell.phone))}
          onLoadExamples={() => void loadExamples()}
          onClearExamples={() => void clearExamples()}
        >
          {shell.perms.peutGererParametres && !shell.secondary && (
            <BackupButtons
              busy={busy}
              structure={shell.structure}
              utilisateur={shell.account.identifiant || 'proprietaire'}
              onRestored={async (restored) => {
                if (restored.structure !== undefined) shell.setStructure(overlay_structure(restored.structure));
                await shell.refreshCounts();
              }}
              onMessage={(text, error) => setMessage({ text, error })}
            />
          )}
        </DisplaySection>
      )}
    </div>
  );
}
