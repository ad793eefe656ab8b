// Column widths of the desktop table, fixed so that the columns stay put while
// a long list draws other rows under a scroll. Each column asks for the width
// of its longest text; when they do not all fit, the widest give way first
// (their text wraps) and short columns such as dates and amounts keep theirs.
// Dates, codes and amounts never break: a window too narrow for them scrolls
// the table sideways instead.
import { is_whole_text } from './whole_text';

/** Cell padding and borders: the roomiest density pads 16 px on each side. */
export const CELL_PADDING_PX = 34;
/** Headers are bold, hence wider. */
const HEADER_FACTOR = 1.15;
const HEADER_LINES = 3;
const SMALLEST_PX = 64;
const WIDEST_TEXT_PX = 420;
/** A column whose texts are no wider than this keeps them on one line (dates, amounts, codes). */
const KEPT_WHOLE_PX = 150;

/** Width of a text in pixels, in the table's font. */
export type Measure = (text: string) => number;

// Estimated widths at the table's font size (0.92rem of a 16 px sans-serif),
// for when no canvas can measure the real font.
function character_px(c: string): number {
  if (c === ' ') return 4.6;
  if (/[0-9]/.test(c)) return 8.4;
  if ('il.,;:|!\'’()[]'.includes(c)) return 4.2;
  if (c !== c.toLowerCase()) return 10;
  return 7.6;
}

export const estimate: Measure = (text) => {
  let total = 0;
  for (const c of text) total += character_px(c);
  return total;
};

/** Measures with a canvas in `font`, each text once: a list repeats its values a lot. */
export function canvas_measure(font: string): Measure {
  const context = document.createElement('canvas').getContext('2d');
  if (context === null) return estimate;
  context.font = font;
  const known = new Map<string, number>();
  return (text) => {
    let px = known.get(text);
    if (px === undefined) {
      px = context.measureText(text).width;
      if (known.size > 50_000) known.clear();
      known.set(text, px);
    }
    return px;
  };
}

/** Width of the text and of its widest word, in pixels. */
export function text_width(text: string, measure?: Measure): { text: number; word: number } {
  if (measure !== undefined) {
    let word = 0;
    for (const w of text.split(' ')) if (w !== '') word = Math.max(word, measure(w));
    return { text: measure(text), word };
  }
  let total = 0;
  let word = 0;
  let widest = 0;
  for (const c of text) {
    const px = character_px(c);
    total += px;
    word = c === ' ' ? 0 : word + px;
    if (word > widest) widest = word;
  }
  return { text: total, word: widest };
}

export interface ColumnTexts {
  header: string;
  /** Every text shown in the column's cells. */
  cells: Iterable<string>;
  /** Amounts never wrap nor get cut: their whole text is the column's floor. */
  unbreakable?: boolean;
}

/**
 * Dates, codes and amounts reach here with unbreakable spaces (see `glued`);
 * a bare number inside a sentence does not make its column unbreakable.
 */
function is_glued_word(word: string): boolean {
  return word.includes('\u00a0') || (is_whole_text(word) && /\D/.test(word));
}

export interface ColumnNeeds {
  /** Room for the longest text on one line. */
  wanted: number;
  /** Short texts (dates, amounts, codes) kept on one line. */
  whole: number;
  /** The narrowest the column may be: its longest word, or its whole text for an amount. */
  smallest: number;
  /** An amount column, or one holding dates or codes: never squeezed below `smallest`. */
  unbreakable: boolean;
}

/** How many of a column's longest texts (and words) are measured. */
const MEASURED = 40;

/**
 * The indexes of the `k` largest `sizes` (ties in their order). Counting the
 * sizes keeps it one pass however long the list.
 */
export function largest(sizes: readonly number[], k: number): number[] {
  if (sizes.length <= k) return sizes.map((_, i) => i);
  const perSize: number[] = [];
  for (const s of sizes) perSize[s] = (perSize[s] ?? 0) + 1;
  // The smallest size still among the k largest.
  let floor = perSize.length;
  for (let seen = 0; floor > 0 && seen < k; ) seen += perSize[--floor] ?? 0;
  const out: number[] = [];
  sizes.forEach((s, i) => s > floor && out.push(i));
  for (let i = 0; i < sizes.length && out.length < k; i++) if (sizes[i] === floor) out.push(i);
  return out;
}

/** The `k` longest of distinct strings: widths follow lengths closely enough to find the widest among them. */
function longest_of(distinct: readonly string[], k: number): string[] {
  return largest(distinct.map((t) => t.length), k).map((i) => distinct[i]!);
}

/** The longest word of a text (the first of equal length). */
export function longest_word(text: string): string {
  let best = '';
  for (const w of text.split(' ')) if (w.length > best.length) best = w;
  return best;
}

export function column_needs(column: ColumnTexts, measure?: Measure): ColumnNeeds {
  // A long list repeats and resembles itself: measuring every cell would cost
  // more than drawing the list, so only the longest distinct texts and words are.
  const cells = [...new Set(column.cells)];
  let longest = 0;
  for (const cell of longest_of(cells, MEASURED)) longest = Math.max(longest, text_width(cell, measure).text);
  const words = new Set<string>();
  // The widest date, code or amount: the column never gets narrower, whatever the window.
  const glued = new Set<string>();
  for (const cell of cells) {
    words.add(longest_word(cell));
    if (/\d/.test(cell)) for (const w of cell.split(' ')) if (/\d/.test(w) && is_glued_word(w)) glued.add(w);
  }
  let word = 0;
  for (const w of longest_of([...words], MEASURED)) word = Math.max(word, text_width(w, measure).word);
  let kept = 0;
  for (const w of longest_of([...glued], MEASURED)) kept = Math.max(kept, text_width(w, measure).text);
  // A header line may also break after a slash ("encaissée/payée"); a header
  // runs on three lines at most.
  const headerWidth = text_width(column.header.replace(/\//g, '/ '), measure);
  const header = Math.max(headerWidth.word, headerWidth.text / HEADER_LINES) * HEADER_FACTOR;
  const text = Math.min(longest, WIDEST_TEXT_PX);
  const smallest = Math.max(SMALLEST_PX - CELL_PADDING_PX, header, kept, column.unbreakable === true ? text : Math.min(word, KEPT_WHOLE_PX)) + CELL_PADDING_PX;
  const whole = Math.max(smallest, Math.min(longest, KEPT_WHOLE_PX) + CELL_PADDING_PX);
  return { wanted: Math.max(whole, text + CELL_PADDING_PX), whole, smallest, unbreakable: column.unbreakable === true || kept > 0 };
}

/**
 * Widths that fill `available` pixels: extra room shared by wanted width; a
 * lack taken from the widest, keeping short texts whole while they all fit.
 */
export function fit_widths(needs: readonly ColumnNeeds[], available: number): number[] {
  const wanted = needs.map((n) => n.wanted);
  const total = wanted.reduce((a, b) => a + b, 0);
  if (total === 0) return wanted;
  if (total <= available) return wanted.map((w) => (w * available) / total);
  const smallestSum = needs.reduce((sum, n) => sum + n.smallest, 0);
  // Not even the longest words fit: each column keeps its longest word whole
  // and the table scrolls sideways in its frame, rather than cut words apart.
  if (smallestSum > available) return needs.map((n) => n.smallest);
  const wholeFits = needs.reduce((sum, n) => sum + n.whole, 0) <= available;
  const floor = (n: ColumnNeeds) => (wholeFits ? n.whole : n.smallest);
  // Lower a common ceiling until the columns fit, never below a column's floor.
  let low = 0;
  let high = Math.max(...wanted);
  const width_at = (ceiling: number) => needs.map((n) => Math.max(floor(n), Math.min(n.wanted, ceiling)));
  for (let i = 0; i < 30; i++) {
    const ceiling = (low + high) / 2;
    if (width_at(ceiling).reduce((a, b) => a + b, 0) > available) high = ceiling;
    else low = ceiling;
  }
  return width_at(low);
}
