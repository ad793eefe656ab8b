// The chart of the dues module's money per month, drawn as SVG text. The
// dashboard shows it, its colours coming from the style sheet per theme (the
// print colours written on each shape serve a page without it). When every
// month's name fits under its column,
// months are columns; else (on a phone) they are rows, names whole.
import { display_value, type FieldDef, type MonthlySeries, type MonthTotals } from '../core';
import { MONTHS } from '../workspace/texts';
import { BLUE, BOX_LINE, INK, INNER_LINE, SLATE } from './pdf_style';

export const CHART_TITLE = 'Encaissements des 12 derniers mois';
export const CHART_MONTH = 'Mois';
export const CHART_EMPTY = 'Aucun montant appelé ni encaissé sur ces douze mois.';
export const CHART_LEFT_OUT = (undated: number, unreadable: number): string => {
  const parts: string[] = [];
  if (undated > 0) parts.push(`${undated} dossier(s) sans date`);
  if (unreadable > 0) parts.push(`${unreadable} dossier(s) au montant illisible (décimales ou texte)`);
  return parts.length === 0 ? '' : `Non comptés dans ce graphique : ${parts.join(' et ')}.`;
};

/** Colours as printed: the style sheet replaces them on screen, by class. */
const PRINT = {
  called: '#B8C7EA',
  collected: BLUE,
  grid: BOX_LINE,
  axis: INNER_LINE,
  ink: INK,
  muted: SLATE,
} as const;

// Average advance of a character of the PDF's font, in font sizes.
const CHAR_EM = 0.56;
const PLOT_EM = 12;
const TICKS = 4;

const NUMBER_FIELD: FieldDef = { cle: 'nombre', libelle: '', type: 'entier' };

export function month_label(m: Pick<MonthTotals, 'mois' | 'annee'>): string {
  return `${MONTHS[m.mois - 1] ?? ''} ${m.annee}`;
}

function escape_xml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function estimated_width(text: string, size: number): number {
  return text.length * CHAR_EM * size;
}

/** Round whole steps (1, 2, 2.5 or 5 times a power of ten) from 0 up to at least `max`. */
export function axis_ticks(max: number): number[] {
  if (!(max > 0)) return [0];
  const raw = max / TICKS;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = Math.max(1, ([1, 2, 2.5, 5, 10].find((k) => k * power >= raw) ?? 10) * power);
  const count = Math.ceil(max / step - 1e-9);
  return Array.from({ length: count + 1 }, (_, i) => i * step);
}

function n(v: number): string {
  return String(Math.round(v * 10) / 10);
}

/** `title`: the bar's amount, shown on hover. */
function rect(cls: 'called' | 'collected', x: number, y: number, w: number, h: number, title = ''): string {
  if (w <= 0 || h <= 0) return '';
  const shape = `<rect class="mc-${cls}" x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" fill="${PRINT[cls]}"`;
  return title ? `${shape}><title>${escape_xml(title)}</title></rect>` : `${shape}/>`;
}

function bar_titles(series: MonthlySeries, m: MonthTotals): [string, string] {
  const when = month_label(m);
  return [`${when} · ${series.libelles.appele} : ${m.appeleTexte}`, `${when} · ${series.libelles.encaisse} : ${m.encaisseTexte}`];
}

function line(cls: 'grid' | 'axis', x1: number, y1: number, x2: number, y2: number): string {
  return `<line class="mc-${cls}" x1="${n(x1)}" y1="${n(y1)}" x2="${n(x2)}" y2="${n(y2)}" stroke="${PRINT[cls]}" stroke-width="1"/>`;
}

function label(
  cls: 'ink' | 'muted',
  x: number,
  y: number,
  size: number,
  content: string,
  anchor: 'start' | 'middle' | 'end' = 'start',
): string {
  const a = anchor === 'start' ? '' : ` text-anchor="${anchor}"`;
  return `<text class="mc-${cls}" x="${n(x)}" y="${n(y)}" font-size="${n(size)}" fill="${PRINT[cls]}"${a}>${escape_xml(content)}</text>`;
}

/** What both layouts share: the font, how wide a text is, the axis. */
interface Layout {
  series: MonthlySeries;
  width: number;
  f: number;
  currency: string;
  textWidth: TextWidth;
  ticks: number[];
  tickLabels: string[];
  /** The axis' top value, never 0. */
  max: number;
  plotEm: number;
}

/** The legend at the top: on one line when it fits, else one caption per line. */
function legend(l: Layout): { svg: string; height: number } {
  const { f, textWidth } = l;
  const labels = l.series.libelles;
  const box = f * 0.9;
  const gap = f * 1.6;
  const first = box + f * 0.4 + textWidth(labels.appele, f);
  const oneLine = first + gap + box + f * 0.4 + textWidth(labels.encaisse, f) <= l.width;
  const item = (cls: 'called' | 'collected', text: string, x: number, y: number) =>
    rect(cls, x, y - box * 0.85, box, box) + label('ink', x + box + f * 0.4, y, f, text);
  const y1 = f;
  if (oneLine) {
    return { svg: item('called', labels.appele, 0, y1) + item('collected', labels.encaisse, first + gap, y1), height: f * 2 };
  }
  const y2 = y1 + f * 1.5;
  return { svg: item('called', labels.appele, 0, y1) + item('collected', labels.encaisse, 0, y2), height: f * 3.5 };
}

/** Room left of the plot for the amounts of the vertical axis. */
function axis_room(l: Layout): number {
  return Math.max(...l.tickLabels.map((t) => l.textWidth(t, l.f * 0.9)), l.textWidth(l.currency, l.f * 0.9)) + l.f * 0.6;
}

/** Whether every month's name fits under its column. */
function columns_fit(l: Layout): boolean {
  const slot = (l.width - axis_room(l)) / l.series.mois.length;
  return MONTHS.every((m) => l.textWidth(m, l.f) + l.f * 0.3 <= slot);
}

function columns(l: Layout): { body: string; height: number } {
  const { series, width, f, ticks, tickLabels, max } = l;
  const top = legend(l);
  const left = axis_room(l);
  const plotTop = top.height + f * 1.6;
  const plotHeight = f * l.plotEm;
  const plotBottom = plotTop + plotHeight;
  const slot = (width - left) / series.mois.length;
  const bar = Math.min(slot * 0.34, f * 2.2);
  const parts: string[] = [top.svg, label('muted', left - f * 0.6, plotTop - f * 0.7, f * 0.9, l.currency, 'end')];
  ticks.forEach((t, i) => {
    const y = plotBottom - (t / max) * plotHeight;
    parts.push(line(i === 0 ? 'axis' : 'grid', left, y, width, y));
    parts.push(label('muted', left - f * 0.6, y + f * 0.3, f * 0.9, tickLabels[i] ?? '', 'end'));
  });
  series.mois.forEach((m, i) => {
    const centre = left + slot * (i + 0.5);
    const hCalled = (m.appele / max) * plotHeight;
    const hCollected = (m.encaisse / max) * plotHeight;
    const [tCalled, tCollected] = bar_titles(series, m);
    parts.push(rect('called', centre - bar - 1, plotBottom - hCalled, bar, hCalled, tCalled));
    parts.push(rect('collected', centre + 1, plotBottom - hCollected, bar, hCollected, tCollected));
    parts.push(label('ink', centre, plotBottom + f * 1.3, f, MONTHS[m.mois - 1] ?? '', 'middle'));
    // The year under the first month and under each January.
    if (i === 0 || m.mois === 1) parts.push(label('muted', centre, plotBottom + f * 2.5, f * 0.9, String(m.annee), 'middle'));
  });
  return { body: parts.join(''), height: plotBottom + f * 3 };
}

function rows(l: Layout): { body: string; height: number } {
  const { series, width, f, ticks, tickLabels, max, textWidth } = l;
  const top = legend(l);
  const names = series.mois.map(month_label);
  const left = Math.max(...names.map((t) => textWidth(t, f))) + f * 0.8;
  // Room on the right for half of the last amount under the axis.
  const right = width - Math.max(f * 2, textWidth(tickLabels[tickLabels.length - 1] ?? '', f * 0.85) / 2 + 2);
  // Every other amount under a narrow axis, when they would touch.
  const spacing = (right - left) / Math.max(1, ticks.length - 1);
  const widest = Math.max(...tickLabels.map((t) => textWidth(t, f * 0.85)));
  const every = widest + f > spacing ? 2 : 1;
  const rowHeight = f * 2.3;
  const bar = f * 0.8;
  const plotTop = top.height + f * 0.6;
  const plotBottom = plotTop + rowHeight * series.mois.length;
  const x = (v: number) => left + (v / max) * (right - left);
  const parts: string[] = [top.svg];
  ticks.forEach((t, i) => {
    parts.push(line(i === 0 ? 'axis' : 'grid', x(t), plotTop, x(t), plotBottom));
    if (i % every === 0) parts.push(label('muted', x(t), plotBottom + f * 1.2, f * 0.85, tickLabels[i] ?? '', 'middle'));
  });
  parts.push(label('muted', width, plotBottom + f * 2.4, f * 0.85, l.currency, 'end'));
  series.mois.forEach((m, i) => {
    const y = plotTop + rowHeight * i;
    parts.push(label('ink', 0, y + rowHeight / 2 + f * 0.35, f, names[i] ?? ''));
    const [tCalled, tCollected] = bar_titles(series, m);
    parts.push(rect('called', left, y + rowHeight / 2 - bar - 0.5, x(m.appele) - left, bar, tCalled));
    parts.push(rect('collected', left, y + rowHeight / 2 + 0.5, x(m.encaisse) - left, bar, tCollected));
  });
  return { body: parts.join(''), height: plotBottom + f * 2.8 };
}

/** How wide `text` is at font size `size`. */
export type TextWidth = (text: string, size: number) => number;

export interface ChartOptions {
  /** Width in the unit of the page: pixels on screen, points in the PDF. */
  width: number;
  fontSize: number;
  currency: string;
  /** Height of the columns' plot, in font sizes. */
  plotEm?: number;
  /** The page's own measure of its font; an estimate for the PDF's font otherwise. */
  textWidth?: TextWidth;
  /** A name for screen readers; without one the picture is hidden from them (a table says the same). */
  name?: string;
}

/** The whole chart as one <svg> element, `width` wide; its height follows. */
export function monthly_chart_svg(series: MonthlySeries, options: ChartOptions): string {
  const ticks = axis_ticks(Math.max(0, ...series.mois.map((m) => Math.max(m.appele, m.encaisse))));
  const layout: Layout = {
    series,
    width: options.width,
    f: options.fontSize,
    currency: options.currency,
    textWidth: options.textWidth ?? estimated_width,
    ticks,
    tickLabels: ticks.map((v) => display_value(NUMBER_FIELD, v)),
    max: ticks[ticks.length - 1] || 1,
    plotEm: options.plotEm ?? PLOT_EM,
  };
  const { body, height } = (columns_fit(layout) ? columns : rows)(layout);
  const a11y = options.name ? `role="img" aria-label="${escape_xml(options.name)}"` : 'aria-hidden="true" focusable="false"';
  const { width } = options;
  return `<svg xmlns="http://www.w3.org/2000/svg" class="month-chart" width="${n(width)}" height="${n(height)}" viewBox="0 0 ${n(width)} ${n(height)}" ${a11y}>${body}</svg>`;
}

/** Whether there is anything to draw. */
export function chart_is_empty(series: MonthlySeries): boolean {
  return series.mois.every((m) => m.appele === 0 && m.encaisse === 0);
}
