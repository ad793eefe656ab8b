// "Confirmer la suppression": the wording in bold, Annuler or confirm.
import { useEffect, useRef } from 'preact/hooks';
import { Icon } from '../shell/icon';
import { CANCEL, CONFIRM_AFTER, CONFIRM_BEFORE, CONFIRM_TITLE } from './texts';

export function DeleteDialog(p: { wording: string; busy: boolean; onCancel(): void; onConfirm(): void }) {
  const cancel = useRef<HTMLButtonElement>(null);
  useEffect(() => cancel.current?.focus(), []);
  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" onClick={p.onCancel} />
      <div class="dialog" role="dialog" aria-modal="true" aria-labelledby="delete-title" aria-describedby="delete-text">
        <h2 id="delete-title">{CONFIRM_TITLE}</h2>
        <p id="delete-text">
          {CONFIRM_BEFORE}
          <strong>{p.wording}</strong>
          {CONFIRM_AFTER}
        </p>
        <div class="dialog__actions">
          <button ref={cancel} type="button" class="button" onClick={p.onCancel}>
            {CANCEL}
          </button>
          <button type="button" class="button button--danger" disabled={p.busy} onClick={p.onConfirm}>
            <Icon name="corbeille" size={18} />
            <span>{CONFIRM_TITLE}</span>
          </button>
        </div>
      </div>
    </div>
  );
}
