// Masked date entry: the core masks and checks each keystroke, the full check on
// leaving; a calendar panel opens under the box.
import { useEffect, useRef, useState } from 'preact/hooks';
import { check_date, check_date_partial, mask_date } from '../core';
import { Icon } from '../shell/icon';
import { CalendarPanel } from './calendar_panel';
import { CALENDAR_BUTTON, CALENDAR_TIP, DATE_PLACEHOLDER, DATE_REQUIRED } from './texts';

/** Two taps closer than this are one double tap. */
export const DOUBLE_TAP_MS = 320;

/** The part of JJ/MM/AAAA under the caret: day, month or year, as [start, end). */
export function date_part(caret: number): [number, number] {
  if (caret <= 2) return [0, 2];
  if (caret <= 5) return [3, 5];
  return [6, 10];
}

export function is_double_tap(previousMs: number, nowMs: number): boolean {
  return nowMs >= previousMs && nowMs - previousMs < DOUBLE_TAP_MS;
}

function select_part(input: HTMLInputElement): void {
  const [from, to] = date_part(input.selectionStart ?? 0);
  try {
    input.setSelectionRange(from, Math.min(to, input.value.length));
  } catch {
    // A box that cannot select keeps its caret.
  }
}

export interface DateInputProps {
  id: string;
  libelle: string;
  value: string;
  required: boolean;
  invalid: boolean;
  describedBy: string;
  /** Filled in automatically (today's date): the box is tinted like other automatic values. */
  auto?: boolean;
  onValue(value: string): void;
  onError(error: string): void;
}

export function DateInput(p: DateInputProps) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (e: PointerEvent) => {
      if (box.current !== null && !box.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', outside);
    return () => document.removeEventListener('pointerdown', outside);
  }, [open]);
  const lastTap = useRef(-Infinity);
  const full = (text: string) => {
    const check = check_date(text);
    p.onError(check.valide ? '' : check.message);
  };
  return (
    <div class="ws-date" ref={box}>
      <div class="ws-date__row">
        <input
          id={p.id}
          class={p.auto === true ? 'ws-input ws-input--auto' : 'ws-input'}
          type="text"
          inputMode="numeric"
          maxLength={10}
          autoComplete="off"
          placeholder={DATE_PLACEHOLDER}
          value={p.value}
          aria-invalid={p.invalid}
          aria-describedby={p.describedBy}
          onMouseDown={(e) => {
            // The second press keeps the caret of the first instead of selecting a word.
            if (e.detail >= 2) e.preventDefault();
          }}
          onDblClick={(e) => select_part(e.currentTarget)}
          onPointerUp={(e) => {
            if (e.pointerType === 'mouse') return;
            const input = e.currentTarget;
            if (!is_double_tap(lastTap.current, e.timeStamp)) {
              lastTap.current = e.timeStamp;
              return;
            }
            lastTap.current = -Infinity;
            // The caret moves to the tap after this event.
            setTimeout(() => select_part(input), 0);
          }}
          onInput={(e) => {
            const masked = mask_date(e.currentTarget.value);
            e.currentTarget.value = masked;
            p.onValue(masked);
            const check = check_date_partial(masked, p.required);
            p.onError(check.valide ? '' : check.message);
          }}
          onBlur={(e) => {
            const text = e.currentTarget.value.trim();
            if (text === '') return p.onError(p.required ? DATE_REQUIRED : '');
            full(text);
          }}
        />
        <button type="button" class="button ws-date__button" title={CALENDAR_TIP} aria-label={CALENDAR_BUTTON(p.libelle)} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
          <Icon name="calendrier" size={18} />
        </button>
      </div>
      {open && (
        <CalendarPanel
          libelle={p.libelle}
          value={p.value}
          valid={p.value !== '' && check_date(p.value).valide}
          onClose={() => setOpen(false)}
          onPick={(text) => {
            p.onValue(text);
            full(text);
            setOpen(false);
          }}
        />
      )}
    </div>
  );
}
