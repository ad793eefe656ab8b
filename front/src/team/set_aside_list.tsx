// Collaborators' changes that the registers could not take, kept for the
// owner: each one can be tried again or, after a confirmation, abandoned.
import { useState } from 'preact/hooks';
import type { ModuleDef } from '../core';
import type { SetAsideChange } from './handover';
import { op_of } from './handover';
import * as T from './texts';

const SHOWN_ID = 12;

function record_id(change: SetAsideChange['change']): string {
  const record = change.record;
  if (typeof record === 'object' && record !== null && typeof (record as { id?: unknown }).id === 'string') {
    return (record as { id: string }).id;
  }
  return typeof change.id === 'string' ? change.id : '';
}

function what(change: SetAsideChange['change']): string {
  const id = record_id(change).slice(0, SHOWN_ID);
  return change.type === 'delete' ? T.SET_ASIDE_DELETE(id) : id;
}

function Row(p: {
  entry: SetAsideChange;
  moduleName: string;
  busy: boolean;
  onRetry(): void;
  onDiscard(): void;
}) {
  const [confirming, setConfirming] = useState(false);
  const author = typeof p.entry.change.utilisateur === 'string' ? p.entry.change.utilisateur : '';
  return (
    <tr>
      <td data-label={T.SET_ASIDE_COLUMNS[0]}>{author}</td>
      <td data-label={T.SET_ASIDE_COLUMNS[1]}>{p.moduleName}</td>
      <td data-label={T.SET_ASIDE_COLUMNS[2]} class="is-mono">{what(p.entry.change)}</td>
      <td data-label={T.SET_ASIDE_COLUMNS[3]}>{p.entry.raison}</td>
      <td data-label={T.SET_ASIDE_COLUMNS[4]}>
        <div class="team-set-aside__actions">
          {confirming ? (
            <>
              <button type="button" class="button button--danger button--small" disabled={p.busy} onClick={p.onDiscard}>
                {T.CONFIRM_DISCARD}
              </button>
              <button type="button" class="button button--small" onClick={() => setConfirming(false)}>
                {T.CANCEL}
              </button>
            </>
          ) : (
            <>
              <button type="button" class="button button--primary button--small" disabled={p.busy} onClick={p.onRetry}>
                {T.RETRY}
              </button>
              <button type="button" class="button button--small" disabled={p.busy} onClick={() => setConfirming(true)}>
                {T.DISCARD}
              </button>
            </>
          )}
        </div>
      </td>
    </tr>
  );
}

export function SetAsideList(p: {
  entries: readonly SetAsideChange[];
  modules: readonly ModuleDef[];
  busy: boolean;
  onRetry(entry: SetAsideChange): void;
  onDiscard(entry: SetAsideChange): void;
}) {
  if (p.entries.length === 0) return null;
  const name = (table: unknown) => p.modules.find((m) => m.table === table)?.nomCourt ?? String(table ?? '');
  return (
    <section class="team-set-aside" aria-labelledby="team-set-aside-title">
      <h3 id="team-set-aside-title">{T.SET_ASIDE_TITLE(p.entries.length)}</h3>
      <p class="team-set-aside__text">{T.SET_ASIDE_TEXT}</p>
      <div class="table-frame">
        <table class="journal-table team-table">
          <thead>
            <tr>
              {T.SET_ASIDE_COLUMNS.map((c) => (
                <th key={c} scope="col">{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {p.entries.map((entry, i) => (
              <Row
                key={op_of(entry.change) || String(i)}
                entry={entry}
                moduleName={name(entry.change.table)}
                busy={p.busy}
                onRetry={() => p.onRetry(entry)}
                onDiscard={() => p.onDiscard(entry)}
              />
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
