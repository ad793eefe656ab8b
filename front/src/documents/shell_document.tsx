// A document the shell itself opens (reports, journal): opened in the
// orientation its request names, rebuilt on each orientation change, printed
// and saved through the usual outcomes.
import { useLayoutEffect, useMemo, useState } from 'preact/hooks';
import { useShell } from '../shell/shell_context';
import type { A4Document, Orientation } from './model';
import { print_a4, save_pdf } from './pdf_actions';
import * as T from './texts';
import { close_open_viewer_menu } from './viewer_back';
import { remember_orientation } from './orientation_memory';
import { A4Viewer, type ViewerOperations } from './viewer';

export interface ShellDocumentRequest {
  build(orientation: Orientation): A4Document;
  fileName(orientation: Orientation): string;
  orientation: Orientation;
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

export async function print_shell_document(doc: A4Document): Promise<string> {
  try {
    const outcome = print_a4(doc);
    return outcome.message || T.DEFAULT_PRINTED;
  } catch (cause) {
    return T.PRINT_ERROR(error_text(cause));
  }
}

export async function save_shell_document(doc: A4Document, name: string, openAfter: boolean): Promise<string> {
  try {
    const outcome = await save_pdf(doc, name, openAfter);
    return outcome.message || (openAfter ? T.DEFAULT_OPENED : T.DEFAULT_SAVED);
  } catch (cause) {
    return T.PDF_ERROR(error_text(cause));
  }
}

export async function share_shell_document(doc: A4Document, name: string): Promise<string> {
  try {
    const outcome = await save_pdf(doc, name, false);
    return outcome.ok ? T.READY_TO_SHARE(outcome.chemin) : outcome.message;
  } catch {
    return T.SHARE_FAILED;
  }
}

/** A document with columns is remembered as a list, any other as a card. */
function remembered_type(request: ShellDocumentRequest): 'liste' | 'fiche' {
  try {
    return request.build(request.orientation).entetes.length > 0 ? 'liste' : 'fiche';
  } catch {
    return 'fiche';
  }
}

export function ShellDocumentViewer({ request, onClose }: { request: ShellDocumentRequest; onClose(): void }) {
  const [type] = useState(() => remembered_type(request));
  // Each shell document opens in its own orientation; a choice in the viewer
  // rebuilds it and is remembered for the documents of its type.
  const [orientation, setOrientationState] = useState(request.orientation);
  const setOrientation = (o: Orientation) => {
    remember_orientation(type, o);
    setOrientationState(o);
  };
  // The shell's Back closes the viewer before it leaves the screen.
  const { setScreenBack } = useShell();
  useLayoutEffect(() => {
    setScreenBack(() => close_open_viewer_menu() || (onClose(), true));
    return () => setScreenBack(null);
  }, [onClose, setScreenBack]);
  const built = useMemo(() => {
    try {
      return request.build(orientation);
    } catch (cause) {
      console.error(cause);
      return null;
    }
  }, [request, orientation]);
  if (built === null) {
    return (
      <div class="a4-backdrop">
        <div class="a4-viewer" role="dialog" aria-modal="true" aria-label={T.VIEWER_LABEL('')}>
          <p class="a4-status" role="status">{T.BUILD_FAILED}</p>
          <div class="a4-actions">
            <button type="button" class="button" aria-label={T.CLOSE_NAME} onClick={onClose}>
              {T.CLOSE}
            </button>
          </div>
        </div>
      </div>
    );
  }
  const doc = built;
  const name = request.fileName(orientation);
  const operations: ViewerOperations = {
    print: () => print_shell_document(doc),
    save: (openAfter) => save_shell_document(doc, name, openAfter),
    share: () => share_shell_document(doc, name),
  };
  return <A4Viewer doc={doc} onOrientation={setOrientation} operations={operations} onClose={onClose} />;
}
