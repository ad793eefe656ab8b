// The two backup buttons of the settings screen, the file choice of a
// restore, and the dialog they open.
import { useRef, useState } from 'preact/hooks';
import { export_backup, restore_backup } from './backup_actions';
import { BackupDialog, type BackupMode } from './backup_dialog';
import type { RestoreOutcome } from './backup_payload';
import { BACKUP_EXPORT_BUTTON, BACKUP_GROUP, BACKUP_RESTORE_BUTTON, RESTORED } from './texts';

export interface BackupButtonsProps {
  busy: boolean;
  structure: unknown;
  utilisateur: string;
  /** The restored profile and counts are taken in by the screen before the message shows. */
  onRestored(outcome: RestoreOutcome): Promise<void>;
  onMessage(text: string, error: boolean): void;
}

export function BackupButtons(p: BackupButtonsProps) {
  const [mode, setMode] = useState<BackupMode | null>(null);
  const fileText = useRef('');
  const picker = useRef<HTMLInputElement>(null);

  const confirm = async (phrase: string): Promise<string | null> => {
    if (mode === 'export') {
      const out = await export_backup(phrase, p.structure);
      if (!out.ok) return out.error;
      setMode(null);
      p.onMessage(out.value.message, !out.value.saved);
      return null;
    }
    const out = await restore_backup(fileText.current, phrase, p.utilisateur);
    if (!out.ok) return out.error;
    await p.onRestored(out.value);
    fileText.current = '';
    setMode(null);
    p.onMessage(RESTORED(out.value.tables, out.value.lignes), false);
    return null;
  };

  return (
    <div class="actions-row" role="group" aria-label={BACKUP_GROUP}>
      <button type="button" class="button button--primary" disabled={p.busy} onClick={() => setMode('export')}>
        {BACKUP_EXPORT_BUTTON}
      </button>
      <button type="button" class="button" disabled={p.busy} onClick={() => picker.current?.click()}>
        {BACKUP_RESTORE_BUTTON}
      </button>
      <input
        ref={picker}
        type="file"
        accept="application/json,.json"
        hidden
        aria-label={BACKUP_RESTORE_BUTTON}
        onChange={async (e) => {
          const input = e.currentTarget;
          const file = input.files?.[0];
          input.value = ''; // the same file can be chosen again
          if (file === undefined) return;
          fileText.current = await file.text();
          setMode('restore');
        }}
      />
      {mode !== null && <BackupDialog mode={mode} onConfirm={confirm} onCancel={() => setMode(null)} />}
    </div>
  );
}
