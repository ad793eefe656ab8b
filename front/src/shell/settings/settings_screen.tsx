// The settings screen: the identity of the organisation and the display of
// forms, each reachable by its tab; the message line reports the last action.
import { useMemo, useState } from 'preact/hooks';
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
import type { Structure } from '../../accounts/account_store';
import type { Orientation } from '../../documents/model';
import { ORIENTATION_NAME } from '../../documents/texts';
import { forget_orientations, remember_orientation, remembered_orientations } from '../../documents/orientation_memory';
import { read_image } from './image_import';
import { OrientationSection, type RememberedType } from './orientation_section';
import { VisualsSection, type VisualFlag, type VisualKey } from './visuals_section';
import {
  EXAMPLES_CLEARED,
  EXAMPLES_CREATED,
  EXAMPLES_FAILED,
  SAVE_FAILED,
  SCREEN_TITLE,
  SHOW_ALL,
  HANDWRITING_BACK,
  IMAGE_UNREADABLE,
  ORIENTATION_RESET_DONE,
  ORIENTATION_ROWS,
  TAB_DISPLAY,
  TAB_IDENTITY,
  TAB_ORIENTATION,
  TAB_VISUALS,
  VISUAL_IMPORTED,
  TABS_NAME,
} from './texts';

type Tab = 'identite' | 'visuels' | 'orientation' | 'affichage';

const TABS: ReadonlyArray<[Tab, string]> = [
  ['identite', TAB_IDENTITY],
  ['visuels', TAB_VISUALS],
  ['orientation', TAB_ORIENTATION],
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
  // The sliders show the values of the current presentation and account: when
  // either changes, they are read again rather than carried over.
  const presentation = `${shell.phone ? 'telephone' : 'bureau'}-${shell.account.id}`;
  const stored = useMemo(() => read_form_display(shell.account.id, env), [presentation]);
  const [moved, setMoved] = useState<{ presentation: string; values: FormDisplay } | null>(null);
  const display = moved?.presentation === presentation ? moved.values : stored;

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

  // A visual change is saved at once, and only then used: a failed save changes nothing.
  const saveVisual = (patch: Partial<Structure>, message?: string) =>
    run(async () => {
      const profile = { ...shell.structure, ...patch };
      const said = await save_structure(profile, shell.account.identifiant, message);
      shell.setStructure(profile);
      void shell.team.changed();
      return said;
    }, SAVE_FAILED);
  const importVisual = async (image: VisualKey, flag: VisualFlag, file: File) => {
    let url: string;
    try {
      url = await read_image(file);
    } catch (cause) {
      console.error(cause);
      return setMessage({ text: IMAGE_UNREADABLE, error: true });
    }
    await saveVisual({ [image]: url, [flag]: true }, VISUAL_IMPORTED);
  };

  const [orientations, setOrientations] = useState(remembered_orientations);
  const chooseOrientation = (type: RememberedType, orientation: Orientation) => {
    setOrientations(remember_orientation(type, orientation));
    setMessage({ text: `${ORIENTATION_ROWS[type].saved}${ORIENTATION_NAME[orientation]}.`, error: false });
  };
  const resetOrientations = () => {
    setOrientations(forget_orientations());
    setMessage({ text: ORIENTATION_RESET_DONE, error: false });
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
    setMoved({ presentation, values: apply_form_display(values, shell.account.id, env) });

  const shown = (t: Tab) => tab === null || tab === t;
  return (
    <div class="page settings-page">
      {/* The context bar shows the title; this names the screen for assistive technology. */}
      <h1 class="visually-hidden">{SCREEN_TITLE}</h1>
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
      {shown('visuels') && (
        <VisualsSection
          profile={shell.structure}
          busy={busy}
          onImport={(image, flag, file) => void importVisual(image, flag, file)}
          onFlag={(flag, on) => void saveVisual({ [flag]: on })}
          onHandwriting={() => void saveVisual({ apposerSignature: false, apposerCachet: false }, HANDWRITING_BACK)}
        />
      )}
      {shown('orientation') && (
        <OrientationSection memory={orientations} phone={shell.phone} onChoose={chooseOrientation} onReset={resetOrientations} />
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
