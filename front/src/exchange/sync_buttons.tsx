// The sync package buttons at the foot of the team screen.
import { useCallback, useRef, useState } from 'preact/hooks';
import { StoreError } from '../store/errors';
import { add_conflicts, useResolutionMessages } from './conflict_queue';
import { export_sync_package, import_sync_package, sync_import_message } from './sync_package';
import { SYNC_EXPORT_BUTTON, SYNC_GROUP, SYNC_IMPORT_BUTTON, SYNC_INVALID } from './texts';

export interface SyncButtonsProps {
  deviceLabel: string;
  utilisateur: string;
  refreshCounts(): Promise<void>;
  /** The team screen's message line. */
  onMessage(text: string, error: boolean): void;
}

export function SyncButtons(p: SyncButtonsProps) {
  const [busy, setBusy] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const { onMessage } = p;
  useResolutionMessages(useCallback((text: string, error: boolean) => onMessage(text, error), [onMessage]));

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };

  const exportPackage = () =>
    run(async () => {
      try {
        const out = await export_sync_package(p.deviceLabel);
        p.onMessage(out.message, !out.saved);
      } catch (cause) {
        // Reading the records failed: the store says why.
        console.error(cause);
        p.onMessage(cause instanceof StoreError ? cause.message : SYNC_INVALID, true);
      }
    });

  const importPackage = (file: File) =>
    run(async () => {
      try {
        const out = await import_sync_package(await file.text(), p.utilisateur);
        await p.refreshCounts();
        add_conflicts(out.conflits);
        p.onMessage(sync_import_message(out), false);
      } catch (cause) {
        console.error(cause);
        p.onMessage(SYNC_INVALID, true);
      }
    });

  return (
    <div class="actions-row" role="group" aria-label={SYNC_GROUP}>
      <button type="button" class="button" disabled={busy} onClick={() => void exportPackage()}>
        {SYNC_EXPORT_BUTTON}
      </button>
      <button type="button" class="button" disabled={busy} onClick={() => picker.current?.click()}>
        {SYNC_IMPORT_BUTTON}
      </button>
      <input
        ref={picker}
        type="file"
        accept="application/json"
        hidden
        aria-label={SYNC_IMPORT_BUTTON}
        onChange={(e) => {
          const input = e.currentTarget;
          const file = input.files?.[0];
          input.value = ''; // the same file can be chosen again
          if (file !== undefined) void importPackage(file);
        }}
      />
    </div>
  );
}
