// "Non synchronisées": the drafts the desktop refused, each with its reason,
// under the connection band; and the notices about this device's drafts.
// A draft leaves the list when the desktop takes it or after a confirmed discard.
import { useState } from 'preact/hooks';
import type { ModuleDef } from '../../core';
import type { Draft } from './offline_queue';
import * as T from './texts';

export interface UnsyncedProps {
  drafts: readonly Draft[];
  modules: readonly ModuleDef[];
  notice: string;
  canEdit: boolean;
  onRetry(opUuid: string): void;
  onEdit(draft: Draft): void;
  onDiscard(opUuid: string): boolean;
  onDismissNotice(): void;
}

const SHOWN_ID = 12;

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value).trim();
}

/** The record as the person knows it: the module's first listed values. */
export function draft_title(draft: Draft, modules: readonly ModuleDef[]): string {
  const module = modules.find((m) => m.table === draft.table);
  const name = module?.nomCourt || module?.nom || draft.table;
  const id = text(draft.type === 'delete' ? draft.id : draft.record?.id).slice(0, SHOWN_ID);
  // Dates and amounts say little about which record it is; the draft's own time is shown below.
  const telling = (c: string) => !['date', 'montant', 'nombre'].includes(module?.champs.find((f) => f.cle === c)?.type ?? '');
  const values =
    draft.record === undefined || module === undefined
      ? []
      : module.colonnes.filter(telling).map((c) => text(draft.record?.[c])).filter((v) => v !== '').slice(0, 2);
  return [name, ...(values.length > 0 ? values : [id])].join(' · ');
}

function when(iso: string): string {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? '' : d.toLocaleString('fr-FR', { dateStyle: 'short', timeStyle: 'short' });
}

function Row(p: { draft: Draft } & Omit<UnsyncedProps, 'drafts' | 'notice' | 'onDismissNotice'>) {
  const [confirming, setConfirming] = useState(false);
  const d = p.draft;
  const refus = d.refus;
  const editable = p.canEdit && d.type === 'upsert' && d.record !== undefined && p.modules.some((m) => m.table === d.table);
  return (
    <li class="unsynced__item">
      <p class="unsynced__title">
        <strong>{draft_title(d, p.modules)}</strong>
      </p>
      <p class="unsynced__meta">
        {d.type === 'delete' ? T.UNSYNCED_DELETE : T.UNSYNCED_UPSERT} · {when(d.cree_le)}
      </p>
      {refus !== undefined && <p class="unsynced__reason">{T.UNSYNCED_REASON(refus.raison, refus.statut)}</p>}
      {confirming ? (
        <div class="unsynced__confirm" role="group" aria-label={T.UNSYNCED_CONFIRM}>
          <p>{T.UNSYNCED_CONFIRM}</p>
          <div class="unsynced__buttons">
            <button type="button" class="button button--small" onClick={() => setConfirming(false)}>
              {T.UNSYNCED_CONFIRM_NO}
            </button>
            <button
              type="button"
              class="button button--small button--danger"
              onClick={() => {
                if (!p.onDiscard(d.op_uuid)) setConfirming(false);
              }}
            >
              {T.UNSYNCED_CONFIRM_YES}
            </button>
          </div>
        </div>
      ) : (
        <div class="unsynced__buttons">
          <button type="button" class="button button--small button--primary" onClick={() => p.onRetry(d.op_uuid)}>
            {T.UNSYNCED_RETRY}
          </button>
          {editable && (
            <button type="button" class="button button--small" onClick={() => p.onEdit(d)}>
              {T.UNSYNCED_EDIT}
            </button>
          )}
          <button type="button" class="button button--small" onClick={() => setConfirming(true)}>
            {T.UNSYNCED_DISCARD}
          </button>
        </div>
      )}
    </li>
  );
}

export function UnsyncedList(p: UnsyncedProps) {
  if (p.drafts.length === 0 && p.notice === '') return null;
  return (
    <div class="unsynced-zone">
      {p.notice !== '' && (
        <p class="unsynced__notice" role="alert">
          <span>{p.notice}</span>
          <button type="button" class="button button--small" onClick={p.onDismissNotice}>
            {T.NOTICE_CLOSE}
          </button>
        </p>
      )}
      {p.drafts.length > 0 && (
        <details class="unsynced" open>
          <summary class="unsynced__summary">
            {T.UNSYNCED_TITLE} ({p.drafts.length})
          </summary>
          <section class="unsynced__body" aria-label={T.UNSYNCED_TITLE}>
            <p class="unsynced__help">{T.UNSYNCED_HELP}</p>
            <ul class="unsynced__list">
              {p.drafts.map((d) => (
                <Row
                  key={d.op_uuid}
                  draft={d}
                  modules={p.modules}
                  canEdit={p.canEdit}
                  onRetry={p.onRetry}
                  onEdit={p.onEdit}
                  onDiscard={p.onDiscard}
                />
              ))}
            </ul>
          </section>
        </details>
      )}
    </div>
  );
}
