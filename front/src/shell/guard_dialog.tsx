// "Modifications non enregistrées": stay on the form, or leave it.
import { useEffect, useRef } from 'preact/hooks';
import { GUARD_LEAVE, GUARD_STAY, GUARD_TEXT, GUARD_TITLE } from './texts';

export function GuardDialog({ onStay, onLeave }: { onStay(): void; onLeave(): void }) {
  const stay = useRef<HTMLButtonElement>(null);
  useEffect(() => stay.current?.focus(), []);
  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" />
      <div class="dialog" role="dialog" aria-modal="true" aria-labelledby="guard-title" aria-describedby="guard-text">
        <h2 id="guard-title">{GUARD_TITLE}</h2>
        <p id="guard-text">{GUARD_TEXT}</p>
        <div class="dialog__actions">
          <button ref={stay} type="button" class="button button--primary" onClick={onStay}>
            {GUARD_STAY}
          </button>
          <button type="button" class="button button--danger" onClick={onLeave}>
            {GUARD_LEAVE}
          </button>
        </div>
      </div>
    </div>
  );
}
