// "Mises à jour & Nouveautés": the check the owner asks for, the verified
// update on offer and its installation, and the release notes.
import { useRef, useState } from 'preact/hooks';
import { hostPresent, invoke } from '../host';
import { now_ms } from '../store/clock';
import { append_journal } from '../store/journal';
import { Icon } from '../shell/icon';
import { devicePrefs } from '../shell/prefs';
import { useShell } from '../shell/shell_context';
import { check_for_update, direct_request } from './check_for_update';
import { download_and_install, type Progress } from './install_update';
import type { UpdateManifest } from './manifest';
import { take_pre_update_snapshot } from './pre_update_snapshot';
import { ReleaseNotesCard } from './release_notes_card';
import { last_check_ms } from './reminder';
import {
  CHECK,
  CHECK_RUNNING,
  CHECKING,
  INSTALLED_VERSION,
  LAST_CHECK,
  OFFLINE_BY_DEFAULT,
  RETRY,
  SAFE_BOX,
  UPDATES_TITLE,
} from './texts';
import { UpdateCard } from './update_card';
import { RUNNING_VERSION } from './update_service';

/** JJ/MM/AAAA in local time. */
export function local_date(ms: number): string {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(d.getDate())}/${two(d.getMonth() + 1)}/${d.getFullYear()}`;
}

export function version_line(lastCheck: number | null): string {
  return INSTALLED_VERSION + RUNNING_VERSION + (lastCheck === null ? OFFLINE_BY_DEFAULT : LAST_CHECK + local_date(lastCheck));
}

export function UpdatesScreen() {
  const shell = useShell();
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [status, setStatus] = useState('');
  const [error, setError] = useState('');
  const [manifest, setManifest] = useState<UpdateManifest | null>(null);
  const [progress, setProgress] = useState<Progress | null>(null);
  const [lastCheck, setLastCheck] = useState(() => last_check_ms(devicePrefs));
  // State updates land after a render; the ref refuses a second click at once.
  const running = useRef(false);

  const check = async () => {
    if (running.current) return;
    running.current = true;
    setChecking(true);
    setError('');
    setStatus(CHECK_RUNNING);
    try {
      const outcome = await check_for_update({
        hostPresent,
        invoke,
        request: direct_request,
        prefs: devicePrefs,
        now: now_ms,
      });
      shell.acknowledgeUpdateCheck();
      setLastCheck(last_check_ms(devicePrefs));
      if (!outcome.ok) {
        setStatus('');
        setError(outcome.message);
      } else {
        setManifest(outcome.available ? outcome.manifest : null);
        setProgress(null);
        setStatus(outcome.message);
      }
    } finally {
      running.current = false;
      setChecking(false);
    }
  };

  const install = async () => {
    if (manifest === null || running.current) return;
    running.current = true;
    setInstalling(true);
    setError('');
    try {
      const outcome = await download_and_install(manifest, shell.account.identifiant, setProgress, {
        hostPresent,
        invoke,
        snapshot: take_pre_update_snapshot,
        journal: append_journal,
      });
      if (outcome.ok) setStatus(outcome.message);
      else setError(outcome.message);
    } finally {
      running.current = false;
      setInstalling(false);
    }
  };

  const busy = checking || installing;
  return (
    <section class="page updates-page" aria-labelledby="updates-title">
      <header class="page-head page-head--row">
        <div class="page-head">
          <h1 id="updates-title">{UPDATES_TITLE}</h1>
          <p class="page-subtitle">{version_line(lastCheck)}</p>
        </div>
        <button type="button" class="button button--primary" disabled={busy} onClick={() => void check()}>
          <Icon name="rafraichir" size={18} />
          <span>{checking ? CHECKING : CHECK}</span>
        </button>
      </header>
      <p class="message message--ok updates-safe">
        <Icon name="securite" size={20} />
        <span>{SAFE_BOX}</span>
      </p>
      {status && (
        <p class="message" role="status">
          {status}
        </p>
      )}
      {error && (
        <div class="message message--error" role="alert">
          <span>{error}</span>
          <button
            type="button"
            class="button button--small"
            disabled={busy}
            onClick={() => void (manifest ? install() : check())}
          >
            {RETRY}
          </button>
        </div>
      )}
      {manifest && (
        <UpdateCard manifest={manifest} installing={installing} checking={checking} progress={progress} onInstall={() => void install()} />
      )}
      <ReleaseNotesCard />
    </section>
  );
}
