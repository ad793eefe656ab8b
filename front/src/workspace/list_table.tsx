// The desktop table and the phone list, both drawn from the core's list view.
import { useLayoutEffect, useMemo, useRef, useState, type MutableRef } from 'preact/hooks';
import { canvas_measure, column_needs, fit_widths, type Measure } from './column_widths';
import type { ListCell, ListView } from './rules';
import type { ListQuery } from './list_logic';
import { SPACER_CLASS, useVisibleRows, type VisibleRows } from './visible_rows';
import { Icon } from '../shell/icon';
import { type AlignmentPreferences, type AlignmentScope, type AlignmentTarget, type CellLayout, HEADER_ROW_ID, resolve_table_layout } from '../documents/model';
import { SCREEN_PADDING } from './alignment_editor';
import { glued, is_whole_text } from './whole_text';
import {
  ACTIONS, ALIGN_CELL_TIP, EDIT, EXAMPLE_BADGE, EXAMPLE_TAG, EXAMPLE_TIP, OPEN, ROW_ACTIONS, SELECT_ALL, SELECT_ROW, SORT_TIP, TOTALS_NAME,
} from './texts';

export interface TableProps {
  view: ListView;
  /** Every record's rows, listed or not: the columns are sized on them, so a search does not move them. */
  allRows?: ListView;
  query: ListQuery;
  selection: ReadonlySet<string>;
  canWrite: boolean;
  onSort(cle: string): void;
  onToggle(id: string): void;
  onToggleAll(): void;
  onOpen(id: string): void;
  onEdit(id: string): void;
  onActions(id: string): void;
}

/** Alignment preferences of the desktop table and the editor's target. */
export interface TableAlignment {
  prefs: AlignmentPreferences;
  fields: readonly { cle: string; type: string }[];
  mode: boolean;
  target: AlignmentTarget | null;
  /** `turnOn` for a double press, which also switches alignment mode on. */
  onTarget(target: AlignmentTarget, scope: AlignmentScope, turnOn: boolean): void;
}

/** A header may break after a slash ("encaissée/payée"), as its column width assumes. */
function breakable(header: string): string {
  return header.replace(/\//g, '/\u200b');
}

function cell_style(layout: CellLayout | undefined) {
  if (layout === undefined) return undefined;
  return { textAlign: layout.h, verticalAlign: layout.v, padding: SCREEN_PADDING[layout.pad] };
}

function is_target(target: AlignmentTarget | null, row: string, cle: string): boolean {
  return target !== null && target.idLigne === row && target.cle === cle;
}

interface DrawnProps extends TableProps {
  body: { current: HTMLTableSectionElement | null };
  drawn: VisibleRows;
}

/** Stands for the rows that are not drawn, keeping the page's height and scroll. */
function Spacer({ px, columns }: { px: number; columns: number }) {
  return (
    <tr class={SPACER_CLASS} aria-hidden="true">
      <td colSpan={columns} style={{ height: `${px}px` }} />
    </tr>
  );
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
  return (
    <span class={is_whole_text(cell.texte) ? 'ws-whole' : undefined} title={cell.infobulle ?? cell.texte}>
      {cell.texte === '—' ? '' : cell.texte}
    </span>
  );
}

const CHECK_COLUMN_PX = 40;
/** Around "Ouvrir": the small button's padding and borders, the cell's padding, the pencil and a gap. */
const ACTIONS_EXTRA_PX = { button: 24, cell: 24, pencil: 38 };

/** The Actions column: as wide as "Ouvrir" (bold, slightly larger than the table's text) and the pencil. */
function actions_width(measure: Measure, canWrite: boolean): number {
  return Math.ceil(measure(OPEN) * 1.12) + ACTIONS_EXTRA_PX.button + ACTIONS_EXTRA_PX.cell + (canWrite ? ACTIONS_EXTRA_PX.pencil : 0);
}

function* column_cells(view: ListView, i: number): Iterable<string> {
  // A column repeats its values: each distinct text is looked at once.
  const seen = new Map<string, string>();
  for (const row of view.lignes) {
    const cell = row.cellules[i];
    const texte = cell?.texte ?? '';
    let shown = seen.get(texte);
    if (shown === undefined) seen.set(texte, (shown = glued(texte)));
    // Badges carry their own padding; the example badge sits before the first value.
    yield `${i === 0 && row.exemple ? 'EXEMPLE___ ' : ''}${shown}${cell?.badge !== undefined ? '___' : ''}`;
  }
}

/** The table's width, followed through window and sidebar changes, and its font's measure. */
function useWidth(): [MutableRef<HTMLDivElement | null>, number, Measure | undefined] {
  const element = useRef<HTMLDivElement | null>(null);
  const [width, setWidth] = useState(0);
  const [measure, setMeasure] = useState<Measure | undefined>(undefined);
  useLayoutEffect(() => {
    const target = element.current;
    if (target === null) return;
    const table = target.querySelector('table');
    if (table !== null) setMeasure(() => canvas_measure(getComputedStyle(table).font));
    setWidth(target.clientWidth);
    const observer = new ResizeObserver(() => setWidth(target.clientWidth));
    observer.observe(target);
    return () => observer.disconnect();
  }, []);
  return [element, width, measure];
}

export function DesktopTable(p: DrawnProps & { alignment: TableAlignment }) {
  const columns = p.view.colonnes.slice(0, 6);
  const [wrap, width, measure] = useWidth();
  const sized = p.allRows ?? p.view;
  const needs = useMemo(
    () => (measure === undefined ? [] : columns.map((c, i) => column_needs({ header: c.entete, cells: column_cells(sized, i), unbreakable: c.montant }, measure))),
    [sized, columns.length, measure],
  );
  const actionsPx = measure === undefined ? 0 : actions_width(measure, p.canWrite);
  const widths = width > 0 && needs.length > 0 ? fit_widths(needs, width - CHECK_COLUMN_PX - actionsPx) : null;
  const windowed = p.drawn.to - p.drawn.from < p.view.lignes.length;
  const drawnRows = p.view.lignes.slice(p.drawn.from, p.drawn.to);
  const al = p.alignment;
  const layout = useMemo(
    () => resolve_table_layout(al.prefs, al.fields, drawnRows.map((r) => r.id)),
    [al.prefs, al.fields, p.view, p.drawn.from, p.drawn.to],
  );
  // In alignment mode a cell is picked by a press, or from the keyboard with Enter or Space.
  const pick = (row: string, cle: string, scope: AlignmentScope) => ({
    onClick: al.mode ? () => al.onTarget({ idLigne: row, cle }, scope, false) : undefined,
    onDblClick: () => al.onTarget({ idLigne: row, cle }, scope, true),
    tabIndex: al.mode ? 0 : undefined,
    onKeyDown: al.mode
      ? (e: KeyboardEvent) => {
          if (e.key !== 'Enter' && e.key !== ' ') return;
          e.preventDefault();
          al.onTarget({ idLigne: row, cle }, scope, false);
        }
      : undefined,
  });
  const all = p.view.lignes.length > 0 && p.selection.size === p.view.lignes.length;
  return (
    <div class="ws-table-wrap" ref={wrap}>
      <table class={`ws-table${widths === null ? '' : ' ws-table--fixed'}${windowed ? ' ws-table--windowed' : ''}`}>
        {widths !== null && (
          <colgroup>
            <col style={{ width: `${CHECK_COLUMN_PX}px` }} />
            {widths.map((px, i) => <col key={columns[i]!.cle} style={{ width: `${px.toFixed(1)}px` }} />)}
            <col style={{ width: `${actionsPx}px` }} />
          </colgroup>
        )}
        <thead>
          <tr>
            <th class="ws-check">
              <input type="checkbox" aria-label={SELECT_ALL} checked={all} onChange={p.onToggleAll} />
            </th>
            {columns.map((c, i) => (
              <th key={c.cle} style={cell_style(layout.entetes[i])} class={al.mode && is_target(al.target, HEADER_ROW_ID, c.cle) ? 'ws-cell--target' : undefined}
                aria-sort={p.query.triColonne === c.cle ? (p.query.triSens === 'asc' ? 'ascending' : 'descending') : undefined}>
                <button type="button" class="ws-sort" title={al.mode ? ALIGN_CELL_TIP : SORT_TIP}
                  onClick={(e) => {
                    // The second press of a double press targets the header; it does not sort again.
                    if (e.detail > 1) return;
                    if (al.mode) al.onTarget({ idLigne: HEADER_ROW_ID, cle: c.cle }, 'Colonne', false);
                    else p.onSort(c.cle);
                  }}
                  onDblClick={() => al.onTarget({ idLigne: HEADER_ROW_ID, cle: c.cle }, 'Colonne', true)}>
                  {breakable(c.entete)}
                  {p.query.triColonne === c.cle && <span class="ws-nowrap">{p.query.triSens === 'asc' ? ' [A-Z]' : ' [Z-A]'}</span>}
                </button>
              </th>
            ))}
            <th>{ACTIONS}</th>
          </tr>
        </thead>
        <tbody ref={p.body}>
          {windowed && <Spacer px={p.drawn.beforePx} columns={columns.length + 2} />}
          {drawnRows.map((row, r) => (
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
                <td key={c.cle} style={cell_style(layout.cellules[r]?.[i])} {...pick(row.id, c.cle, 'Cellule')}
                  class={`${c.montant ? 'ws-amount' : ''}${al.mode && is_target(al.target, row.id, c.cle) ? ' ws-cell--target' : ''}`}>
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
          {windowed && <Spacer px={p.drawn.afterPx} columns={columns.length + 2} />}
        </tbody>
      </table>
    </div>
  );
}

export function PhoneList(p: DrawnProps) {
  const columns = p.view.colonnes;
  const windowed = p.drawn.to - p.drawn.from < p.view.lignes.length;
  return (
    <table class={`ws-table ws-table--phone${windowed ? ' ws-table--windowed' : ''}`}>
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
          <th>
            <span class="visually-hidden">{ACTIONS}</span>
          </th>
        </tr>
      </thead>
      <tbody ref={p.body}>
        {windowed && <Spacer px={p.drawn.beforePx} columns={columns.length + 1} />}
        {p.view.lignes.slice(p.drawn.from, p.drawn.to).map((row) => (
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
                      <span class={is_whole_text(cell.texte) ? 'ws-ellipsis ws-whole' : 'ws-ellipsis'} title={cell.infobulle ?? cell.texte}>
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
        {windowed && <Spacer px={p.drawn.afterPx} columns={columns.length + 1} />}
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

/** The phone list below 640 px, the desktop table otherwise; long lists draw only what is near the screen. */
export function ListBody(p: TableProps & { phone: boolean; alignment: TableAlignment }) {
  // Row heights change with the table's shape and padding: measure again then.
  const { body, rows } = useVisibleRows(p.view.lignes.length, [p.phone, p.alignment.mode, p.alignment.prefs]);
  // Alignment mode always shows the desktop table, whatever the width.
  return p.phone && !p.alignment.mode ? <PhoneList {...p} body={body} drawn={rows} /> : <DesktopTable {...p} body={body} drawn={rows} />;
}
