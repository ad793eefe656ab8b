// The A4 viewer as the training and help screens open it: the orientation is
// the caller's own (not the device's memory), and each screen words its
// results when the outcome carries no message.
import { useLayoutEffect } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import { save_file } from '../documents/file_output';
import type { A4Document, Orientation } from '../documents/model';
import { print_a4, save_pdf, with_pdf_extension } from '../documents/pdf_actions';
import { render_pdf } from '../documents/pdf_writer';
import { print_html } from '../documents/print_page';
import { share_shell_document } from '../documents/shell_document';
import * as T from '../documents/texts';
import { A4Viewer, type ViewerOperations } from '../documents/viewer';
import { close_open_viewer_menu } from '../documents/viewer_back';
import { useShell } from '../shell/shell_context';
import { certificate_pdf_description } from './certificate_pdf';
import { certificate_print_html } from './certificate_print';
import { CertificateSheet } from './certificate_sheet';
import { ISSUER } from './issuer';
import type { CertificateTexts } from './learning_core';

/** Result texts when the outcome says nothing; the failures only where a screen words them. */
export interface Fallbacks {
  printed: string;
  printFailed?: string;
  saved: string;
  opened: string;
  saveFailed?: string;
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

function print_result(outcome: { ok: boolean; message: string }, f: Fallbacks): string {
  return outcome.message || (outcome.ok ? f.printed : (f.printFailed ?? f.printed));
}

function save_result(outcome: { ok: boolean; message: string }, openAfter: boolean, f: Fallbacks): string {
  if (outcome.message) return outcome.message;
  if (!outcome.ok && f.saveFailed) return f.saveFailed;
  return openAfter ? f.opened : f.saved;
}

/** The shell's Back closes the viewer (or its menu) before it leaves the screen. */
function useBackCloses(onClose: () => void): void {
  const { setScreenBack } = useShell();
  useLayoutEffect(() => {
    setScreenBack(() => close_open_viewer_menu() || (onClose(), true));
    return () => setScreenBack(null);
  }, [onClose, setScreenBack]);
}

export interface DocumentViewerProps {
  doc: A4Document;
  fileName: string;
  fallbacks: Fallbacks;
  onOrientation(o: Orientation): void;
  onClose(): void;
}

/** A question paper, an answer key or the user guide. */
export function LearningDocumentViewer({ doc, fileName, fallbacks, onOrientation, onClose }: DocumentViewerProps) {
  useBackCloses(onClose);
  const operations: ViewerOperations = {
    print: async () => {
      try {
        return print_result(print_a4(doc), fallbacks);
      } catch (cause) {
        return T.PRINT_ERROR(error_text(cause));
      }
    },
    save: async (openAfter) => {
      try {
        return save_result(await save_pdf(doc, fileName, openAfter), openAfter, fallbacks);
      } catch (cause) {
        return T.PDF_ERROR(error_text(cause));
      }
    },
    share: () => share_shell_document(doc, fileName),
  };
  return <A4Viewer doc={doc} onOrientation={onOrientation} operations={operations} onClose={onClose} />;
}

export interface CertificateViewerProps {
  texts: CertificateTexts;
  orientation: Orientation;
  fallbacks: Fallbacks;
  onOrientation(o: Orientation): void;
  onClose(): void;
}

/** The certificate or the diploma: its own sheet, print page and PDF. */
export function CertificateViewer({ texts, orientation, fallbacks, onOrientation, onClose }: CertificateViewerProps) {
  useBackCloses(onClose);
  const { structure } = useShell();
  const doc: A4Document = {
    titre: texts.titre,
    reference: texts.reference,
    dateDocument: texts.dateDelivrance,
    structure,
    entetes: [],
    lignes: [],
    densiteTableau: 'normal',
    signable: false,
    orientation,
  };
  const name = with_pdf_extension(texts.nomFichier);
  const render = () => render_pdf(certificate_pdf_description(texts, orientation, ISSUER));
  const operations: ViewerOperations = {
    print: async () => {
      try {
        return print_result(print_html(certificate_print_html(texts, orientation, ISSUER)), fallbacks);
      } catch (cause) {
        return T.PRINT_ERROR(error_text(cause));
      }
    },
    save: async (openAfter) => {
      try {
        return save_result(await save_file(name, 'application/pdf', await render(), openAfter), openAfter, fallbacks);
      } catch (cause) {
        return T.PDF_ERROR(error_text(cause));
      }
    },
    share: async () => {
      try {
        const outcome = await save_file(name, 'application/pdf', await render(), false);
        return outcome.ok ? T.READY_TO_SHARE(outcome.chemin) : outcome.message;
      } catch {
        return T.SHARE_FAILED;
      }
    },
  };
  const sheet: ComponentChildren = <CertificateSheet texts={texts} orientation={orientation} issuer={ISSUER} />;
  return <A4Viewer doc={doc} onOrientation={onOrientation} operations={operations} onClose={onClose} certificate={sheet} />;
}
