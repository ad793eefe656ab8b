// A long list draws only the rows near the screen, with two spacer rows
// standing for the rest, so opening a module of thousands of records or typing
// in its search box does not wait for rows nobody sees.
import { useLayoutEffect, useRef, useState, type MutableRef } from 'preact/hooks';

/** Lists up to this length are drawn whole. */
export const DRAW_WHOLE_UP_TO = 60;
// The last measured row height: a list drawn again (back from a record) starts
// with the right page height, so its remembered scroll position still exists.
let rowGuessPx = 42;
const OVERSCAN_ROWS = 15;
export const SPACER_CLASS = 'ws-spacer';

export interface VisibleRows {
  from: number;
  to: number;
  /** Heights of the spacers before and after the drawn rows. */
  beforePx: number;
  afterPx: number;
}

/** The slice of `total` rows of `body` that lies on or near the screen. */
export function visible_slice(total: number, bodyTop: number, viewport: number, rowPx: number): VisibleRows {
  if (total <= DRAW_WHOLE_UP_TO) return { from: 0, to: total, beforePx: 0, afterPx: 0 };
  const first = Math.floor(-bodyTop / rowPx);
  const shown = Math.ceil(viewport / rowPx);
  const from = Math.min(Math.max(0, first - OVERSCAN_ROWS), Math.max(0, total - shown - OVERSCAN_ROWS));
  const to = Math.min(total, Math.max(0, first) + shown + OVERSCAN_ROWS);
  return { from, to: Math.max(to, from), beforePx: from * rowPx, afterPx: (total - Math.max(to, from)) * rowPx };
}

/** `shape` holds what changes the height of a row; a change measures the rows again. */
export function useVisibleRows(
  total: number,
  shape: readonly unknown[] = [],
): { body: MutableRef<HTMLTableSectionElement | null>; rows: VisibleRows } {
  const body = useRef<HTMLTableSectionElement | null>(null);
  const rowPx = useRef(rowGuessPx);
  const [rows, setRows] = useState(() => visible_slice(total, 0, window.innerHeight, rowGuessPx));

  useLayoutEffect(() => {
    if (total <= DRAW_WHOLE_UP_TO) {
      setRows(visible_slice(total, 0, 0, rowPx.current));
      return;
    }
    let frame = 0;
    const place = () => {
      frame = 0;
      const element = body.current;
      if (element === null) return;
      // The drawn rows tell the height of a row.
      let drawnPx = 0;
      let drawn = 0;
      for (const row of element.rows) {
        if (row.classList.contains(SPACER_CLASS)) continue;
        drawnPx += row.getBoundingClientRect().height;
        drawn++;
      }
      if (drawn > 0 && drawnPx / drawn > 8) rowPx.current = rowGuessPx = drawnPx / drawn;
      const next = visible_slice(total, element.getBoundingClientRect().top, window.innerHeight, rowPx.current);
      setRows((old) => (same(old, next) ? old : next));
    };
    const later = () => {
      if (frame === 0) frame = requestAnimationFrame(place);
    };
    place();
    window.addEventListener('scroll', later, { passive: true });
    window.addEventListener('resize', later);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('scroll', later);
      window.removeEventListener('resize', later);
    };
  }, [total, ...shape]);

  return { body, rows };
}

function same(a: VisibleRows, b: VisibleRows): boolean {
  return a.from === b.from && a.to === b.to && Math.round(a.beforePx) === Math.round(b.beforePx) && Math.round(a.afterPx) === Math.round(b.afterPx);
}
