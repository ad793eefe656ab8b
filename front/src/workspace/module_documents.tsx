// The module screen's A4 documents: remembered orientations and table
// alignment, the viewer on a list, a card or a blank form, and direct printing.
import { useMemo, useState } from 'preact/hooks';
import type { ModuleDef, RecordValues } from '../core';
import {
  type A4Document, type AlignmentPreferences, type DocumentType, module_document, type Orientation,
  read_alignment_preferences, store_alignment_preferences, type StoredStructure,
} from '../documents/model';
import { remember_orientation, remembered_orientations } from '../documents/orientation_memory';
import { print_module_document, save_module_document, share_module_document } from '../documents/module_actions';
import { today_text } from '../documents/pdf_actions';
import { BUILD_FAILED, CLOSE, CLOSE_NAME, PRINT_ERROR, VIEWER_LABEL } from '../documents/texts';
import { A4Viewer, type ViewerOperations } from '../documents/viewer';
import { devicePrefs } from '../shell/prefs';

export const ALIGNMENT_PREF = 'veldor-table-align-v1';

export type ScreenDocumentType = Exclude<DocumentType, 'contrat'>;

export interface ModuleDocRequest {
  titre: string;
  records: RecordValues[];
  type: ScreenDocumentType;
}

/** Orientation memory and alignment preferences, read when the module opens, stored at every change. */
export function useDocumentPreferences(moduleId: string) {
  const [orientations, setOrientations] = useState(remembered_orientations);
  const [alignment, setAlignment] = useState(() => read_alignment_preferences(devicePrefs.getItem(ALIGNMENT_PREF), moduleId));
  const chooseOrientation = (type: ScreenDocumentType, orientation: Orientation) => {
    setOrientations(remember_orientation(type, orientation));
  };
  const storeAlignment = (prefs: AlignmentPreferences) => {
    const all = store_alignment_preferences(devicePrefs.getItem(ALIGNMENT_PREF), moduleId, prefs);
    devicePrefs.setItem(ALIGNMENT_PREF, JSON.stringify(all));
    setAlignment(all[moduleId] ?? prefs);
  };
  return { orientations, chooseOrientation, alignment, storeAlignment };
}

export interface DocumentContext {
  module: ModuleDef;
  structure: StoredStructure;
  currency: string;
  alignment: AlignmentPreferences;
}

export function build_module_document(ctx: DocumentContext, request: ModuleDocRequest, orientation: Orientation): A4Document {
  return module_document(
    ctx.module.id,
    ctx.structure,
    ctx.currency,
    ctx.alignment,
    { titre: request.titre, enregistrements: request.records, type: request.type, orientation },
    today_text(),
  );
}

/** Printing without the viewer; the sentence goes to the screen's message. */
export function print_module_request(ctx: DocumentContext, request: ModuleDocRequest, orientation: Orientation): string {
  try {
    return print_module_document(build_module_document(ctx, request, orientation));
  } catch (cause) {
    return PRINT_ERROR(cause instanceof Error ? cause.message : String(cause));
  }
}

export interface ModuleViewerProps {
  ctx: DocumentContext;
  request: ModuleDocRequest;
  orientation: Orientation;
  onOrientation(orientation: Orientation): void;
  /** A document about one record shares its WhatsApp summary instead of the PDF. */
  onShareRecord?: () => string;
  onClose(): void;
}

export function ModuleDocumentViewer(p: ModuleViewerProps) {
  const doc = useMemo(() => {
    try {
      return build_module_document(p.ctx, p.request, p.orientation);
    } catch (cause) {
      console.error(cause);
      return null;
    }
  }, [p.ctx, p.request, p.orientation]);
  if (doc === null) {
    return (
      <div class="a4-backdrop">
        <div class="a4-viewer" role="dialog" aria-modal="true" aria-label={VIEWER_LABEL(p.request.titre)}>
          <p class="a4-status" role="status">{BUILD_FAILED}</p>
          <button type="button" class="button" aria-label={CLOSE_NAME} onClick={p.onClose}>{CLOSE}</button>
        </div>
      </div>
    );
  }
  const moduleId = p.ctx.module.id;
  const operations: ViewerOperations = {
    print: async () => print_module_document(doc),
    save: (openAfter) => save_module_document(doc, p.request.type, moduleId, openAfter),
    share: p.onShareRecord !== undefined ? async () => p.onShareRecord!() : () => share_module_document(doc, p.request.type, moduleId),
  };
  return <A4Viewer doc={doc} onOrientation={p.onOrientation} operations={operations} onClose={p.onClose} />;
}
