// Printing, saving and sharing the module screen's documents, each ending in
// one French sentence for the viewer's status line or the screen's message.
import { save_file } from './file_output';
import { type A4Document, type DocumentType, type Orientation, page_geometry, pdf_file_name } from './model';
import { print_a4, render_document_pdf, with_pdf_extension } from './pdf_actions';
import * as T from './texts';

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

function orientation_of(doc: A4Document): Orientation {
  return doc.orientation === 'landscape' ? 'landscape' : 'portrait';
}

/** "<base>-<orientation>[-<ms>].pdf", base "fiche-vierge-<module>" for a blank form, the module id otherwise. */
export function module_pdf_name(type: DocumentType, orientation: Orientation, moduleId: string, nowMs?: number): string {
  return pdf_file_name(type === 'vierge' ? 'vierge' : type, orientation, moduleId, nowMs);
}

export function print_module_document(doc: A4Document): string {
  const label = page_geometry(orientation_of(doc)).libelle;
  try {
    const outcome = print_a4(doc);
    if (outcome.message !== '') return `${outcome.message} (${label})`;
    return outcome.ok ? T.MODULE_PRINTED(label) : T.MODULE_PRINT_FAILED;
  } catch (cause) {
    return T.PRINT_ERROR(error_text(cause));
  }
}

export async function save_module_document(doc: A4Document, type: DocumentType, moduleId: string, openAfter: boolean): Promise<string> {
  const orientation = orientation_of(doc);
  const label = page_geometry(orientation).libelle;
  try {
    const base64 = await render_document_pdf(doc);
    const name = module_pdf_name(type, orientation, moduleId, Date.now());
    const outcome = await save_file(with_pdf_extension(name), 'application/pdf', base64, openAfter);
    if (outcome.message !== '') return `${outcome.message} (${label})`;
    return outcome.ok ? T.MODULE_SAVED(label) : T.MODULE_SAVE_FAILED;
  } catch (cause) {
    return T.PDF_ERROR(error_text(cause));
  }
}

/** Saved without opening under the document's shared name; when rendering fails, the usual save runs. */
export async function share_module_document(doc: A4Document, type: DocumentType, moduleId: string): Promise<string> {
  try {
    let base64: string;
    try {
      base64 = await render_document_pdf(doc);
    } catch {
      return await save_module_document(doc, type, moduleId, false);
    }
    const name = with_pdf_extension(module_pdf_name(type, orientation_of(doc), moduleId));
    const outcome = await save_file(name, 'application/pdf', base64, false);
    return outcome.ok ? T.READY_TO_SHARE(outcome.chemin) : outcome.message;
  } catch {
    return T.SHARE_FAILED;
  }
}
