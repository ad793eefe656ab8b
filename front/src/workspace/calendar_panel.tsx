// The calendar under a date box: decade jumps, month and year lists, the days of the month.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { register_open_calendar } from './calendar_back';
import {
  AHEAD_10, AHEAD_10_TIP, BACK_10, BACK_10_TIP, CALENDAR_NAME, CLOSE, MONTH_NAME, MONTHS, TODAY, WEEKDAYS, YEAR_NAME,
} from './texts';

export const FIRST_YEAR = 1920;
export const LAST_YEAR = 2050;
const SYSTEM = 'Système';
/** Room kept between the panel and the window's edges. */
const WINDOW_MARGIN_PX = 8;
const SYSTEM_TIP = 'Sélecteur système';

const two = (n: number) => String(n).padStart(2, '0');

export function date_text(year: number, month: number, day: number): string {
  return `${two(day)}/${two(month + 1)}/${year}`;
}

/** Blank cells before the first day (weeks start on Monday), then the day numbers. */
export function month_cells(year: number, month: number): (number | null)[] {
  const blanks = (new Date(year, month, 1).getDay() + 6) % 7;
  const days = new Date(year, month + 1, 0).getDate();
  return [...Array<null>(blanks).fill(null), ...Array.from({ length: days }, (_, i) => i + 1)];
}

export function clamp_year(year: number): number {
  return Math.min(LAST_YEAR, Math.max(FIRST_YEAR, year));
}

function parse(text: string): { y: number; m: number; d: number } | null {
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(text);
  return m === null ? null : { d: Number(m[1]), m: Number(m[2]) - 1, y: Number(m[3]) };
}

export interface CalendarProps {
  libelle: string;
  value: string;
  valid: boolean;
  onPick(text: string): void;
  onClose(): void;
}

export function CalendarPanel(p: CalendarProps) {
  const chosen = p.valid ? parse(p.value) : null;
  const now = new Date();
  const [year, setYear] = useState(clamp_year(chosen?.y ?? now.getFullYear()));
  const [month, setMonth] = useState(chosen?.m ?? now.getMonth());
  const system = useRef<HTMLInputElement>(null);
  const close = useRef(p.onClose);
  close.current = p.onClose;
  // Back and Escape close the panel before anything behind it, from the very
  // commit that shows it, so an early key press is not missed.
  useLayoutEffect(() => register_open_calendar(() => close.current()), []);
  useLayoutEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.stopPropagation();
      close.current();
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, []);
  const panel = useRef<HTMLDivElement>(null);
  // The panel hangs from its date box; near the window's right edge (a date in
  // the right half of a phone's form) it slides left to stay whole, and it is
  // scrolled into view when it opens below the fold.
  useLayoutEffect(() => {
    const box = panel.current;
    if (box === null) return;
    const room = document.documentElement.clientWidth - WINDOW_MARGIN_PX;
    const rect = box.getBoundingClientRect();
    const shift = rect.right > room ? Math.max(rect.right - room, rect.left - WINDOW_MARGIN_PX) : rect.left < WINDOW_MARGIN_PX ? rect.left - WINDOW_MARGIN_PX : 0;
    if (shift !== 0) box.style.left = `${-shift}px`;
    if (typeof box.scrollIntoView === 'function') box.scrollIntoView({ block: 'nearest' });
  }, []);
  return (
    <div ref={panel} class="ws-calendar" role="dialog" aria-label={CALENDAR_NAME(p.libelle)}>
      <div class="ws-calendar__top">
        <button type="button" class="button button--small" title={BACK_10_TIP} onClick={() => setYear(clamp_year(year - 10))}>{BACK_10}</button>
        <select class="ws-input" aria-label={MONTH_NAME} value={month} onChange={(e) => setMonth(Number(e.currentTarget.value))}>
          {MONTHS.map((name, i) => <option key={name} value={i}>{name}</option>)}
        </select>
        <select class="ws-input" aria-label={YEAR_NAME} value={year} onChange={(e) => setYear(Number(e.currentTarget.value))}>
          {Array.from({ length: LAST_YEAR - FIRST_YEAR + 1 }, (_, i) => FIRST_YEAR + i).map((y) => <option key={y} value={y}>{y}</option>)}
        </select>
        <button type="button" class="button button--small" title={AHEAD_10_TIP} onClick={() => setYear(clamp_year(year + 10))}>{AHEAD_10}</button>
      </div>
      <div class="ws-calendar__days">
        {WEEKDAYS.map((d) => <span key={d} class="ws-calendar__head">{d}</span>)}
        {month_cells(year, month).map((day, i) =>
          day === null ? (
            <span key={`b${i}`} />
          ) : (
            <button
              key={day}
              type="button"
              class={`ws-calendar__day${chosen !== null && chosen.y === year && chosen.m === month && chosen.d === day ? ' ws-calendar__day--chosen' : ''}`}
              onClick={() => p.onPick(date_text(year, month, day))}
            >
              {day}
            </button>
          ),
        )}
      </div>
      <div class="ws-calendar__foot">
        <button type="button" class="button button--small" onClick={() => p.onPick(date_text(now.getFullYear(), now.getMonth(), now.getDate()))}>{TODAY}</button>
        <button type="button" class="button button--small" title={SYSTEM_TIP} onClick={() => {
          const input = system.current;
          if (input === null) return;
          input.value = chosen !== null ? `${chosen.y}-${two(chosen.m + 1)}-${two(chosen.d)}` : '';
          try { input.showPicker(); } catch { input.click(); }
        }}>{SYSTEM}</button>
        <button type="button" class="button button--small" onClick={p.onClose}>{CLOSE}</button>
        <input ref={system} type="date" class="ws-calendar__system" tabIndex={-1} aria-hidden="true"
          onChange={(e) => {
            const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(e.currentTarget.value);
            if (m !== null) p.onPick(`${m[3]}/${m[2]}/${m[1]}`);
          }} />
      </div>
    </div>
  );
}
