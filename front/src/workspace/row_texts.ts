// The texts of a long list's rows. Opening a module of thousands of records
// makes at once only the rows drawn first and those that set the column
// widths; the others follow in small steps after the first paint, so the list
// shows without waiting for rows nobody sees yet, and the page stays
// responsive meanwhile.
import { useEffect, useMemo, useState } from 'preact/hooks';
import type { RecordValues } from '../core';
import { largest } from './column_widths';
import { list_summary, list_view, type ListRow, type ListView, type ListViewOptions } from './rules';

/** Lists up to this length get all their rows at once. */
export const FIRST_ROWS = 150;
/** Rows made per step once the list is shown. */
const STEP_ROWS = 400;
/** Per column, the records with the longest values (and words) whose rows come first. */
const WIDEST_PER_COLUMN = 40;

export interface RowTexts {
  /** Columns and rows made so far; count line and figures of every record once complete. */
  view: ListView;
  byId: Map<string, ListRow>;
  /** Every record has its row. */
  complete: boolean;
}

/**
 * The records whose rows are made first: the first `FIRST_ROWS` of the list
 * and, for each column, those with the longest values and longest words — a
 * cell's text grows with its value, so the column widths found from these
 * rows stay when the other rows arrive.
 */
export function first_records<T extends RecordValues>(records: readonly T[], columns: readonly string[]): T[] {
  const chosen = new Set<T>(records.slice(0, FIRST_ROWS));
  const lengths: number[] = new Array<number>(records.length);
  const words: number[] = new Array<number>(records.length);
  for (const key of columns) {
    for (let i = 0; i < records.length; i++) {
      const value = records[i]![key];
      const text = value === undefined || value === null ? '' : String(value);
      lengths[i] = text.length;
      words[i] = longest_word_length(text);
    }
    for (const i of largest(lengths, WIDEST_PER_COLUMN)) chosen.add(records[i]!);
    for (const i of largest(words, WIDEST_PER_COLUMN)) chosen.add(records[i]!);
  }
  return [...chosen];
}

/** The length of the longest run of characters between spaces. */
function longest_word_length(text: string): number {
  let longest = 0;
  let from = 0;
  for (let at = text.indexOf(' '); at !== -1; at = text.indexOf(' ', from)) {
    if (at - from > longest) longest = at - from;
    from = at + 1;
  }
  return Math.max(longest, text.length - from);
}

/** A window drawing no frames (hidden) still gets the other rows after this long. */
const PAINT_WAIT_MS = 1000;

/**
 * Runs `work` once the list is on screen (two frames from now), so the rows
 * nobody sees yet never hold back its first paint. Returns the cancel.
 */
function after_paint(work: () => void): () => void {
  let frame = 0;
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    cancelAnimationFrame(frame);
    window.clearTimeout(fallback);
    work();
  };
  const fallback = window.setTimeout(run, PAINT_WAIT_MS);
  frame = requestAnimationFrame(() => {
    // The second frame's callback comes before its paint: the work waits for the task after it.
    frame = requestAnimationFrame(() => {
      frame = 0;
      window.clearTimeout(fallback);
      window.setTimeout(run, 0);
    });
  });
  return () => {
    done = true;
    cancelAnimationFrame(frame);
    window.clearTimeout(fallback);
  };
}

function texts_of(view: ListView, complete: boolean): RowTexts {
  return { view, byId: new Map(view.lignes.map((l) => [l.id, l])), complete };
}

/** The row texts of `records`, first a part of them, then all. */
export function useRowTexts(moduleId: string, columns: readonly string[], records: readonly RecordValues[], display: ListViewOptions): RowTexts {
  const { currency, canWrite, phone } = display;
  const first = useMemo(() => {
    if (records.length <= FIRST_ROWS) return texts_of(list_view(moduleId, records, display), true);
    return texts_of(list_view(moduleId, first_records(records, columns), display), false);
  }, [moduleId, records, currency, canWrite, phone]);

  const [whole, setWhole] = useState<{ of: RowTexts; texts: RowTexts } | null>(null);
  useEffect(() => {
    if (first.complete) return;
    const byId = new Map(first.byId);
    let missing: RecordValues[] | null = null;
    let at = 0;
    let timer = 0;
    const step = () => {
      missing ??= records.filter((r) => !byId.has(String(r.id)));
      const part = missing.slice(at, at + STEP_ROWS);
      for (const row of list_view(moduleId, part, display).lignes) byId.set(row.id, row);
      at += STEP_ROWS;
      if (at < missing.length) timer = window.setTimeout(step, 0);
      else {
        // The first rows' count line and figures were theirs only: now those of every record.
        const view = { ...first.view, ...list_summary(moduleId, records, display), lignes: records.flatMap((r) => byId.get(String(r.id)) ?? []) };
        setWhole({ of: first, texts: { view, byId, complete: true } });
      }
    };
    const cancel = after_paint(step);
    return () => {
      cancel();
      window.clearTimeout(timer);
    };
  }, [first]);
  return whole?.of === first ? whole.texts : first;
}

/** The rows of `listed` in order; those not made yet are made now when drawn first, else stand empty a moment. */
export function listed_rows(moduleId: string, texts: RowTexts, listed: readonly RecordValues[], display: ListViewOptions): ListRow[] {
  if (!texts.complete) {
    const wanted = listed.slice(0, FIRST_ROWS).filter((r) => !texts.byId.has(String(r.id)));
    if (wanted.length > 0) for (const row of list_view(moduleId, wanted, display).lignes) texts.byId.set(row.id, row);
  }
  return listed.map((r) => texts.byId.get(String(r.id)) ?? { id: String(r.id), libelle: '', exemple: r.est_exemple === true, cellules: [] });
}
