// The conflict window: shown while conflicts wait, about the first one, with
// both versions field by field. Nothing is written until the user chooses.
import { useState } from 'preact/hooks';
import type { ModuleDef } from '../core';
import { announce_resolution, clear_conflicts, useConflictQueue, type ConflictEntry } from './conflict_queue';
import { conflict_rows, version_shown } from './conflict_rows';
import { resolve_conflict, ResolutionRefused, type ConflictChoice } from './resolve_conflict';
import * as T from './texts';

const SHOWN_ID = 12;

export interface ConflictWindowProps {
  modules: readonly ModuleDef[];
  utilisateur: string;
  /** Told after each resolution that wrote something. */
  onResolved(entry: ConflictEntry): void;
}

export function ConflictWindow(p: ConflictWindowProps) {
  const queue = useConflictQueue();
  const [busy, setBusy] = useState(false);
  // A failed choice is said in the window itself: on a phone nothing else shows it.
  const [failure, setFailure] = useState<{ entry: ConflictEntry; text: string } | null>(null);
  const entry = queue[0];
  if (entry === undefined) return null;
  const module = p.modules.find((m) => m.table === entry.table);
  const rows = conflict_rows(entry.local, entry.distant, module);

  const choose = async (choice: ConflictChoice) => {
    setBusy(true);
    setFailure(null);
    try {
      announce_resolution(await resolve_conflict(entry, choice, p.utilisateur), false);
      p.onResolved(entry);
    } catch (cause) {
      const text = cause instanceof ResolutionRefused ? cause.message : T.CONFLICT_STORE_FAILED;
      if (!(cause instanceof ResolutionRefused)) console.error(cause);
      setFailure({ entry, text });
      announce_resolution(text, true);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" />
      <div class="dialog dialog--conflict" role="dialog" aria-modal="true" aria-label={T.CONFLICT_WINDOW_NAME}>
        <div class="dialog__head">
          <h2>{T.CONFLICT_TITLE(queue.length)}</h2>
          <button type="button" class="button button--small" disabled={busy} onClick={clear_conflicts}>
            {T.CONFLICT_POSTPONE}
          </button>
        </div>
        <p class="conflict__where">
          <span>{T.CONFLICT_MODULE(module?.nom ?? entry.table)}</span> <span>{T.CONFLICT_RECORD(entry.id.slice(0, SHOWN_ID))}</span>{' '}
          <span class={`badge conflict__badge conflict__badge--${entry.source}`}>
            {entry.source === 'wifi' ? T.CONFLICT_BADGE_WIFI : T.CONFLICT_BADGE_PACKAGE}
          </span>
        </p>
        <p class="dialog__text">{T.CONFLICT_TEXT}</p>
        <div class="conflict__table-wrap">
          <table class="conflict__table">
            <thead>
              <tr>
                <th scope="col">{T.CONFLICT_FIELD}</th>
                <th scope="col">{T.CONFLICT_LOCAL(version_shown(entry.local))}</th>
                <th scope="col">{T.CONFLICT_DISTANT(version_shown(entry.distant))}</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr key={r.cle} class={r.differs ? 'is-different' : undefined}>
                  <th scope="row">{r.champ}</th>
                  <td>{r.local}</td>
                  <td>{r.distant}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        {failure !== null && failure.entry === entry && (
          <p class="message message--error conflict__failure" role="alert">
            {failure.text}
          </p>
        )}
        <div class="dialog__actions">
          <button type="button" class="button" disabled={busy} onClick={() => void choose('distant')}>
            {T.CONFLICT_TAKE_DISTANT}
          </button>
          <button type="button" class="button button--primary" disabled={busy} onClick={() => void choose('local')}>
            {T.CONFLICT_KEEP_LOCAL}
          </button>
        </div>
      </div>
    </div>
  );
}
