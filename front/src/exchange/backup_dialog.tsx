// The backup dialog, for an export or a restore: the secret phrase, the
// error line, and a confirming button that shows while the key is derived.
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  BACKUP_DIALOG_NAME,
  BACKUP_TEXT,
  BACKUP_TITLE_EXPORT,
  BACKUP_TITLE_RESTORE,
  CANCEL,
  CONFIRM_EXPORT,
  CONFIRM_RESTORE,
  PHRASE_LABEL,
  PHRASE_PLACEHOLDER,
  WORKING_EXPORT,
  WORKING_RESTORE,
} from './texts';

export type BackupMode = 'export' | 'restore';

export interface BackupDialogProps {
  mode: BackupMode;
  /** Runs the export or the restore; answers the error to show, or null once done. */
  onConfirm(phrase: string): Promise<string | null>;
  onCancel(): void;
}

export function BackupDialog(p: BackupDialogProps) {
  const [phrase, setPhrase] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const box = useRef<HTMLInputElement>(null);
  useEffect(() => box.current?.focus(), []);
  const exporting = p.mode === 'export';

  const confirm = async () => {
    setBusy(true);
    try {
      const failure = await p.onConfirm(phrase);
      if (failure !== null) setError(failure);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" onClick={busy ? undefined : p.onCancel} />
      {/* A form may not be a dialog itself: it lays its fields out inside one. */}
      <div class="dialog dialog--backup" role="dialog" aria-modal="true" aria-label={BACKUP_DIALOG_NAME} aria-busy={busy}>
        <form
          class="dialog__form"
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            if (!busy) void confirm();
          }}
        >
          <h2>{exporting ? BACKUP_TITLE_EXPORT : BACKUP_TITLE_RESTORE}</h2>
          <p class="dialog__text">{BACKUP_TEXT}</p>
          <div class="field">
            <label for="backup-phrase">{PHRASE_LABEL}</label>
            <input
              ref={box}
              id="backup-phrase"
              type="password"
              autoComplete={exporting ? 'new-password' : 'current-password'}
              placeholder={PHRASE_PLACEHOLDER}
              value={phrase}
              aria-invalid={error !== ''}
              aria-describedby="backup-error"
              disabled={busy}
              onInput={(e) => {
                setPhrase(e.currentTarget.value);
                setError('');
              }}
            />
          </div>
          <p id="backup-error" class={error !== '' ? 'message message--error' : 'message message--empty'} role="alert">
            {error}
          </p>
          <div class="dialog__actions">
            <button type="button" class="button" disabled={busy} onClick={p.onCancel}>
              {CANCEL}
            </button>
            <button type="submit" class="button button--primary" disabled={busy}>
              {busy && <span class="spinner" aria-hidden="true" />}
              <span>{busy ? (exporting ? WORKING_EXPORT : WORKING_RESTORE) : exporting ? CONFIRM_EXPORT : CONFIRM_RESTORE}</span>
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
