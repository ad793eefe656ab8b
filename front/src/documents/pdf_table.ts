// The main table of the PDF: sizes, padding, alignment and the lines.
import type { A4Document, CellSetting, Density, HAlign, Orientation } from './model';
import {
  BLUE,
  CELL_MARGIN,
  DENSITY_PADDING,
  INNER_LINE,
  OUTER_LINE,
  PALE,
  TOTALS_FILL,
} from './pdf_style';
import { pdf_cell_text } from './pdf_text';
import type { PdfNode, PdfTableLayout, PdfTableNode } from './pdf_types';

const POINTS_PER_MM = 72 / 25.4;
/** Names the cells of the table's last row (each id is this, a dash and the column). */
export const TABLE_END = 'fin-tableau';

export function table_font_size(orientation: Orientation, columns: number): number {
  if (orientation === 'landscape') return columns >= 8 ? 8 : 8.5;
  return columns >= 6 ? 8.2 : 9;
}

/** Horizontal and vertical cell padding of the document's density. */
export function table_padding(orientation: Orientation, density: Density): [number, number] {
  const [h, v] = DENSITY_PADDING[density] ?? DENSITY_PADDING.normal;
  return [orientation === 'landscape' ? h : Math.max(3.5, h - 0.5), v];
}

/** Room above and below the text for a cell's vertical alignment. */
export function cell_margin(setting: CellSetting | undefined): [number, number] {
  const m = CELL_MARGIN[setting?.pad ?? 'normal'] ?? CELL_MARGIN.normal;
  switch (setting?.v) {
    case 'top':
      return [0, 2 * m];
    case 'bottom':
      return [2 * m, 0];
    default:
      return setting?.pad === 'confort' ? [m, m] : [0, 0];
  }
}

function align(own: HAlign | undefined, column: HAlign | undefined): HAlign {
  return own ?? column ?? 'left';
}

function cell(text: string, setting: CellSetting | undefined, column: HAlign | undefined): PdfNode {
  const [above, below] = cell_margin(setting);
  return { ...pdf_cell_text(text), alignment: align(setting?.h, column), margin: [0, above, 0, below] };
}

export function table_layout(padding: [number, number]): PdfTableLayout {
  const [h, v] = padding;
  const rows = (node: PdfTableNode) => node.table.body.length;
  const columns = (node: PdfTableNode) => node.table.body[0]?.length ?? 0;
  const strongH = (i: number, node: PdfTableNode) => i === 0 || i === 1 || i === rows(node);
  const outerH = (i: number, node: PdfTableNode) => i === 0 || i === rows(node);
  const outerV = (i: number, node: PdfTableNode) => i === 0 || i === columns(node);
  return {
    hLineWidth: (i, node) => (strongH(i, node) ? 0.9 : 0.65),
    vLineWidth: (i, node) => (outerV(i, node) ? 0.9 : 0.65),
    hLineColor: (i, node) => (outerH(i, node) ? OUTER_LINE : INNER_LINE),
    vLineColor: (i, node) => (outerV(i, node) ? OUTER_LINE : INNER_LINE),
    paddingLeft: () => h,
    paddingRight: () => h,
    paddingTop: () => v,
    paddingBottom: () => v,
  };
}

/**
 * The table, or, with `tailOnNextPage`, the table without its last row
 * followed by that row and the totals on the next page under the repeated
 * header: the signature that comes after then never stands alone on a page.
 */
export function pdf_table(doc: A4Document, orientation: Orientation, tailOnNextPage = false): PdfNode[] {
  const count = doc.entetes.length;
  const columnAlign = (i: number) => doc.alignements?.[i];
  // Fresh cells for each table: the PDF writer marks the cells it lays out,
  // and a header row it has already drawn once would not be drawn again.
  const header = () =>
    doc.entetes.map((text, i) => ({
      ...(cell(text, doc.alignementsEntetes?.[i], columnAlign(i)) as object),
      bold: true,
      color: '#FFFFFF',
      fillColor: BLUE,
    }));
  const body = doc.lignes.map((row, r) =>
    Array.from({ length: count }, (_, i) => {
      const node = cell(row[i] ?? '', doc.alignementsCellules?.[r]?.[i], columnAlign(i)) as object;
      return r % 2 === 1 ? { ...node, fillColor: PALE } : node;
    }),
  );
  const totals = doc.ligneTotaux
    ? [
        Array.from({ length: count }, (_, i) => ({
          ...pdf_cell_text(doc.ligneTotaux?.[i] ?? ''),
          alignment: align(undefined, columnAlign(i)),
          bold: true,
          fillColor: TOTALS_FILL,
        })),
      ]
    : [];
  // Rows written by hand get their height; the header keeps its own.
  const handwritten = doc.hauteurLigneMm === undefined ? {} : { heights: (row: number) => (row === 0 ? 'auto' : doc.hauteurLigneMm! * POINTS_PER_MM) };
  const table = (rows: unknown[][], margin: number[], extra: object = {}): PdfNode => ({
    table: {
      headerRows: 1,
      dontBreakRows: true,
      widths: Array.from({ length: count }, () => '*'),
      body: [header(), ...rows],
      ...handwritten,
    },
    layout: table_layout(table_padding(orientation, doc.densiteTableau)),
    fontSize: table_font_size(orientation, count),
    margin,
    ...extra,
  });
  // The cells of the table's last row name it, so that a rendering can tell which page it ends on.
  const rows = [...body, ...totals];
  rows[rows.length - 1] = rows[rows.length - 1]!.map((c, i) => ({ ...(c as object), id: `${TABLE_END}-${i}` }));
  if (!tailOnNextPage || body.length < 2) return [table(rows, [0, 0, 0, 8])];
  return [table(rows.slice(0, body.length - 1), [0, 0, 0, 0]), table(rows.slice(body.length - 1), [0, 0, 0, 8], { pageBreak: 'before' })];
}
