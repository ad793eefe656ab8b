// "Modifications non enregistrées": keep typing, drop the changes, or save.
import { useEffect, useRef } from 'preact/hooks';
import { GUARD_DROP, GUARD_SAVE, GUARD_STAY, GUARD_TEXT, GUARD_TITLE } from './texts';

export function FormGuard(p: { onStay(): void; onDrop(): void; onSave(): void }) {
  const stay = useRef<HTMLButtonElement>(null);
  useEffect(() => stay.current?.focus(), []);
  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" />
      <div class="dialog" role="dialog" aria-modal="true" aria-labelledby="form-guard-title" aria-describedby="form-guard-text">
        <h2 id="form-guard-title">{GUARD_TITLE}</h2>
        <p id="form-guard-text">{GUARD_TEXT}</p>
        <div class="dialog__actions">
          <button ref={stay} type="button" class="button" onClick={p.onStay}>
            {GUARD_STAY}
          </button>
          <button type="button" class="button button--danger" onClick={p.onDrop}>
            {GUARD_DROP}
          </button>
          <button type="button" class="button button--primary" onClick={p.onSave}>
            {GUARD_SAVE}
          </button>
        </div>
      </div>
    </div>
  );
}
