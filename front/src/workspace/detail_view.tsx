// The detail card of one record: label and value pairs, and its actions.
import { useMemo } from 'preact/hooks';
import { display_rows, optimise_labels, type ModuleDef } from '../core';
import type { StoredRecord } from '../store/records';
import { badge_colour } from './rules';
import { DELETE, DETAIL_HEADING, EDIT, PREVIEW_PDF, PRINT, VERSION, WHATSAPP } from './texts';
import { Icon } from '../shell/icon';
import type { Orientation } from '../documents/model';
import { OrientationSelector } from '../documents/orientation_selector';

export interface DetailProps {
  module: ModuleDef;
  record: StoredRecord;
  currency: string;
  phone: boolean;
  canWrite: boolean;
  canDelete: boolean;
  onEdit(): void;
  onDelete(): void;
  onWhatsApp(): void;
  /** The orientation of record cards, remembered across launches. */
  orientation: Orientation;
  recommended: Orientation;
  onOrientation(orientation: Orientation): void;
  onPrint(): void;
  onPreview(): void;
}

/** Phone grid: long pairs, and short ones left without a short partner, span both columns. */
export function phone_spans(long: readonly boolean[]): boolean[] {
  const spans = [...long];
  let waiting = -1;
  long.forEach((isLong, i) => {
    if (isLong) {
      if (waiting >= 0) spans[waiting] = true;
      waiting = -1;
    } else waiting = waiting >= 0 ? -1 : i;
  });
  if (waiting >= 0) spans[waiting] = true;
  return spans;
}

export function DetailView(p: DetailProps) {
  const fields = p.module.champs;
  const labels = useMemo(() => optimise_labels(fields, p.currency), [fields, p.currency]);
  const values = useMemo(() => display_rows(fields, [p.record], p.currency)[0] ?? [], [fields, p.record, p.currency]);
  const first = p.module.colonnes[0];
  const firstValue = first !== undefined ? String(p.record[first] ?? '') : '';
  const status = fields.find((f) => f.type === 'statut');
  const wide = phone_spans(fields.map((f, i) => f.type === 'textarea' || (values[i] ?? '').length > 26));
  const statusValue = status !== undefined ? String(p.record[status.cle] ?? '') : '';
  return (
    <article class="ws-detail" aria-labelledby="detail-title">
      <header class="ws-detail__head">
        <h2 id="detail-title">{DETAIL_HEADING(p.module.objetCentral, firstValue || p.record.id.slice(0, 8))}</h2>
        <p class="page-subtitle">{VERSION(p.record.version_enregistrement)}</p>
        {statusValue !== '' && <span class={`ws-badge ws-badge--${badge_colour(statusValue).couleur}`}>{statusValue}</span>}
      </header>
      <dl class={`ws-grid${p.phone ? ' ws-grid--phone' : ''}`}>
        {fields.map((f, i) => {
          const value = values[i] ?? '';
          return (
            <div key={f.cle} class={`ws-pair${p.phone && wide[i] === true ? ' ws-pair--long' : ''}`}>
              <dt>{labels[f.cle]?.label ?? f.libelle}</dt>
              <dd>
                {f.type === 'statut' && value !== '' && value !== '—' ? (
                  <span class={`ws-badge ws-badge--${badge_colour(value).couleur}`}>{value}</span>
                ) : (
                  value
                )}
              </dd>
            </div>
          );
        })}
      </dl>
      <div class="ws-detail__actions">
        {p.canDelete && (
          <button type="button" class="button button--danger" onClick={p.onDelete}>
            <Icon name="corbeille" size={18} />
            <span>{DELETE}</span>
          </button>
        )}
        {p.canWrite && (
          <button type="button" class="button" onClick={p.onEdit}>
            <Icon name="crayon" size={18} />
            <span>{EDIT}</span>
          </button>
        )}
        <OrientationSelector value={p.orientation} recommended={p.recommended} compact={p.phone} onChoose={p.onOrientation} />
        <button type="button" class="button" onClick={p.onWhatsApp}>
          <Icon name="partage" size={18} />
          <span>{WHATSAPP}</span>
        </button>
        <button type="button" class="button" onClick={p.onPrint}>
          <Icon name="imprimer" size={18} />
          <span>{PRINT}</span>
        </button>
        <button type="button" class="button button--primary" onClick={p.onPreview}>
          <Icon name="apercu" size={18} />
          <span>{PREVIEW_PDF}</span>
        </button>
      </div>
    </article>
  );
}
