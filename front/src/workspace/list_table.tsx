// The desktop table and the phone list, both drawn from the core's list view.
import { useEffect, useState } from 'preact/hooks';
import type { ListCell, ListView } from './rules';
import type { ListQuery } from './list_logic';
import { Icon } from '../shell/icon';
import {
  ACTIONS, EDIT, EXAMPLE_BADGE, EXAMPLE_TAG, EXAMPLE_TIP, OPEN, ROW_ACTIONS, SELECT_ALL, SELECT_ROW, SORT_TIP, TOTALS_NAME,
} from './texts';

export interface TableProps {
  view: ListView;
  query: ListQuery;
  selection: ReadonlySet<string>;
  canWrite: boolean;
  onSort(cle: string): void;
  onToggle(id: string): void;
  onToggleAll(): void;
  onOpen(id: string): void;
  onEdit(id: string): void;
  onActions(id: string): void;
  /** Rows drawn so far; a long list is drawn in slices so the first rows show at once. */
  limit?: number;
}

function Badge({ cell, small }: { cell: ListCell; small?: boolean }) {
  return (
    <span class={`ws-badge ws-badge--${cell.badge ?? 'bleu'}${small === true ? ' ws-badge--small' : ''}`} title={cell.infobulle}>
      {cell.texte}
    </span>
  );
}

function Cell({ cell }: { cell: ListCell }) {
  if (cell.badge !== undefined) return <Badge cell={cell} />;
  return <span title={cell.infobulle}>{cell.texte === '—' ? '' : cell.texte}</span>;
}

export function DesktopTable(p: TableProps) {
  const columns = p.view.colonnes.slice(0, 6);
  const all = p.view.lignes.length > 0 && p.selection.size === p.view.lignes.length;
  return (
    <div class="ws-table-wrap">
      <table class="ws-table">
        <thead>
          <tr>
            <th class="ws-check">
              <input type="checkbox" aria-label={SELECT_ALL} checked={all} onChange={p.onToggleAll} />
            </th>
            {columns.map((c) => (
              <th key={c.cle} class={`ws-al-${c.alignement}`} aria-sort={p.query.triColonne === c.cle ? (p.query.triSens === 'asc' ? 'ascending' : 'descending') : undefined}>
                <button type="button" class="ws-sort" title={SORT_TIP} onClick={() => p.onSort(c.cle)}>
                  {c.entete}
                  {p.query.triColonne === c.cle ? (p.query.triSens === 'asc' ? ' [A-Z]' : ' [Z-A]') : ''}
                </button>
              </th>
            ))}
            <th>{ACTIONS}</th>
          </tr>
        </thead>
        <tbody>
          {p.view.lignes.slice(0, p.limit).map((row) => (
            <tr key={row.id} class={p.selection.has(row.id) ? 'ws-row--selected' : undefined}>
              <td class="ws-check">
                <input
                  type="checkbox"
                  aria-label={SELECT_ROW(row.cellules[0]?.texte || row.id)}
                  checked={p.selection.has(row.id)}
                  onChange={() => p.onToggle(row.id)}
                />
              </td>
              {columns.map((c, i) => (
                <td key={c.cle} class={`ws-al-${c.alignement}${c.montant ? ' ws-amount' : ''}`}>
                  {i === 0 && row.exemple && <span class="ws-badge ws-badge--gris ws-badge--small">{EXAMPLE_BADGE}</span>}
                  {row.cellules[i] !== undefined && <Cell cell={row.cellules[i]} />}
                </td>
              ))}
              <td class="ws-actions">
                <button type="button" class="button button--small" onClick={() => p.onOpen(row.id)}>
                  {OPEN}
                </button>
                {p.canWrite && (
                  <button type="button" class="icon-button" aria-label={EDIT} title={EDIT} onClick={() => p.onEdit(row.id)}>
                    <Icon name="crayon" size={18} />
                  </button>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function PhoneList(p: TableProps) {
  const columns = p.view.colonnes;
  return (
    <table class="ws-table ws-table--phone">
      <thead>
        <tr>
          {columns.map((c) => (
            <th key={c.cle} class={`ws-al-${c.alignement}`}>
              <button type="button" class="ws-sort" onClick={() => p.onSort(c.cle)}>
                {c.entete}
                {p.query.triColonne === c.cle ? (p.query.triSens === 'asc' ? ' ▲' : ' ▼') : ''}
              </button>
            </th>
          ))}
          <th aria-label={ACTIONS} />
        </tr>
      </thead>
      <tbody>
        {p.view.lignes.slice(0, p.limit).map((row) => (
          <tr key={row.id}>
            {columns.map((c, i) => {
              const cell = row.cellules[i];
              return (
                <td key={c.cle} class={`ws-al-${c.alignement}${c.montant ? ' ws-amount' : ''}`} onClick={() => p.onOpen(row.id)}>
                  {i === 0 && row.exemple && (
                    <span class="ws-badge ws-badge--gris ws-badge--small" title={EXAMPLE_TIP}>
                      {EXAMPLE_TAG}
                    </span>
                  )}
                  {cell !== undefined &&
                    (cell.badge !== undefined ? (
                      <Badge cell={cell} small />
                    ) : (
                      <span class="ws-ellipsis" title={cell.infobulle ?? cell.texte}>
                        {cell.texte}
                      </span>
                    ))}
                </td>
              );
            })}
            <td class="ws-more">
              <button type="button" class="icon-button" aria-label={ROW_ACTIONS(row.libelle)} onClick={() => p.onActions(row.id)}>
                ⋮
              </button>
            </td>
          </tr>
        ))}
      </tbody>
      {p.view.totaux !== null && (
        <tfoot>
          <tr class="ws-totals" aria-label={TOTALS_NAME}>
            {p.view.totaux.map((t, i) => (
              <td key={i} class={`ws-al-${columns[i]?.alignement ?? 'gauche'}`}>
                {t}
              </td>
            ))}
            <td />
          </tr>
        </tfoot>
      )}
    </table>
  );
}

/** The phone list below 640 px, the desktop table otherwise. */
export function ListBody(p: TableProps & { phone: boolean }) {
  const limit = useProgressive(p.view.lignes);
  return p.phone ? <PhoneList {...p} limit={limit} /> : <DesktopTable {...p} limit={limit} />;
}

const FIRST_SLICE = 120;
const NEXT_SLICE = 600;

// Every row is drawn, but a few hundred per frame: the first screenful paints at once
// and a keystroke is not held up by rows nobody sees yet.
function useProgressive(rows: readonly unknown[]): number {
  const [limit, setLimit] = useState(FIRST_SLICE);
  useEffect(() => {
    setLimit(FIRST_SLICE);
    if (rows.length <= FIRST_SLICE) return;
    let shown = FIRST_SLICE;
    let frame = 0;
    const step = () => {
      shown += NEXT_SLICE;
      setLimit(shown);
      if (shown < rows.length) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [rows]);
  return limit;
}
