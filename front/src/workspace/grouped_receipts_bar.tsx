// The selection bar's grouped receipts in the dues module: "Reçus PDF (n)" and
// "Imprimer les reçus (n)", then how far the work has gone and "Annuler".
import { useEffect, useRef, useState } from 'preact/hooks';
import type { RecordValues } from '../core';
import {
  print_receipts, ReceiptsCancelled, type ReceiptsProgress, type ReceiptsSource, save_receipts,
} from '../documents/grouped_receipts';
import type { Orientation } from '../documents/model';
import { Icon } from '../shell/icon';
import type { DocumentContext } from './module_documents';
import * as T from './texts';

/** The dues module, the one whose records are paid and receipted. */
export const RECEIPTS_MODULE = 'module5';

type Kind = 'pdf' | 'impression';

interface Props {
  ctx: DocumentContext;
  /** The selected records, in list order. */
  records: readonly RecordValues[];
  /** The record card's remembered orientation. */
  orientation: Orientation;
  onMessage(text: string): void;
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

export function GroupedReceipts({ ctx, records, orientation, onMessage }: Props) {
  const [progress, setProgress] = useState<ReceiptsProgress | null>(null);
  const running = useRef<AbortController | null>(null);
  // Leaving the list (or emptying the selection) stops the work.
  useEffect(() => () => running.current?.abort(), []);
  if (ctx.module.id !== RECEIPTS_MODULE) return null;
  const n = records.length;

  const start = async (kind: Kind) => {
    if (running.current !== null || n === 0) return;
    const control = new AbortController();
    running.current = control;
    const source: ReceiptsSource = {
      moduleId: ctx.module.id,
      records: [...records],
      structure: ctx.structure,
      currency: ctx.currency,
      titre: ctx.module.objetCentral,
      orientation,
    };
    setProgress({ etape: 'preparation', faits: 0, total: n });
    try {
      const work = kind === 'pdf' ? save_receipts : print_receipts;
      const outcome = await work(source, setProgress, control.signal);
      if (kind === 'pdf') onMessage(outcome.ok ? T.RECEIPTS_SAVED(n, outcome.message) : outcome.message);
      else onMessage(T.RECEIPTS_PRINTED(n, outcome.message));
    } catch (cause) {
      if (cause instanceof ReceiptsCancelled) onMessage(kind === 'pdf' ? T.RECEIPTS_CANCELLED : T.RECEIPTS_PRINT_CANCELLED);
      else onMessage(kind === 'pdf' ? T.RECEIPTS_FAILED(error_text(cause)) : T.RECEIPTS_PRINT_FAILED(error_text(cause)));
    } finally {
      running.current = null;
      setProgress(null);
    }
  };

  return (
    <>
      <button type="button" class="button" disabled={progress !== null} onClick={() => void start('pdf')}>
        <Icon name="facture" size={18} />
        <span>{T.RECEIPTS_PDF(n)}</span>
      </button>
      <button type="button" class="button" disabled={progress !== null} onClick={() => void start('impression')}>
        <Icon name="imprimer" size={18} />
        <span>{T.RECEIPTS_PRINT(n)}</span>
      </button>
      {progress !== null && (
        <div class="ws-receipts" role="status" aria-label={T.RECEIPTS_PROGRESS_NAME}>
          <span class="ws-receipts__text">
            {progress.etape === 'preparation'
              ? T.RECEIPTS_PREPARING(progress.faits, progress.total)
              : T.RECEIPTS_WRITING(progress.faits, progress.total)}
          </span>
          <progress class="ws-receipts__bar" max={progress.total} value={progress.faits} aria-hidden="true" />
          <button type="button" class="button" aria-label={T.RECEIPTS_CANCEL_NAME} onClick={() => running.current?.abort()}>
            <Icon name="annuler" size={18} />
            <span>{T.RECEIPTS_CANCEL}</span>
          </button>
        </div>
      )}
    </>
  );
}
