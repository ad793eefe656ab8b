// Masked date entry: the core masks and checks each keystroke, the full check on
// leaving; a calendar panel opens under the box.
import { useEffect, useRef, useState } from 'preact/hooks';
import { check_date, check_date_partial, mask_date } from '../core';
import { Icon } from '../shell/icon';
import { CalendarPanel } from './calendar_panel';
import { CALENDAR_BUTTON, CALENDAR_TIP, DATE_PLACEHOLDER, DATE_REQUIRED } from './texts';

export interface DateInputProps {
  id: string;
  libelle: string;
  value: string;
  required: boolean;
  invalid: boolean;
  describedBy: string;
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
  const full = (text: string) => {
    const check = check_date(text);
    p.onError(check.valide ? '' : check.message);
  };
  return (
    <div class="ws-date" ref={box}>
      <div class="ws-date__row">
        <input
          id={p.id}
          class="ws-input"
          type="text"
          inputMode="numeric"
          maxLength={10}
          autoComplete="off"
          placeholder={DATE_PLACEHOLDER}
          value={p.value}
          aria-invalid={p.invalid}
          aria-describedby={p.describedBy}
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
