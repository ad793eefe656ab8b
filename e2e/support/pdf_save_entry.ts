// What the native PDF save benchmark runs inside the desktop window: a list
// document rendered alone, or rendered and saved through the host.
import { loadCore, module_by_id, type RecordValues } from '../../front/src/core';
import { module_document, type A4Document } from '../../front/src/documents/model';
import { save_file } from '../../front/src/documents/file_output';
import { render_document_pdf, save_pdf } from '../../front/src/documents/pdf_actions';

const STRUCTURE = { nomOrganisme: 'ASQ Moukondo', villeSignature: 'Brazzaville' };
let doc: A4Document | null = null;
/** The last rendered file, for the hand-over measured alone. */
let rendered = '';

/** The landscape list of `count` records of a module, built once before any measure. */
export async function prepare(moduleId: string, count: number): Promise<void> {
  await loadCore();
  const base = module_by_id(moduleId).exemples;
  const records: RecordValues[] = Array.from({ length: count }, (_, i) => ({ ...base[i % base.length], id: `r${i}` }));
  doc = module_document(
    moduleId,
    STRUCTURE,
    'FCFA',
    null,
    { titre: module_by_id(moduleId).objetCentral, enregistrements: records, type: 'liste', orientation: 'landscape' },
    '20/11/2026',
  );
}

function prepared(): A4Document {
  if (doc === null) throw new Error('prepare first');
  return doc;
}

/** Milliseconds to render the PDF alone. */
export async function render_only(): Promise<number> {
  const start = performance.now();
  rendered = await render_document_pdf(prepared());
  return performance.now() - start;
}

/** Milliseconds to render, hand to the host and write the file; and the host's answer. */
export async function render_and_save(name: string): Promise<[number, string]> {
  const start = performance.now();
  const outcome = await save_pdf(prepared(), name, false);
  if (!outcome.ok) throw new Error(outcome.message);
  return [performance.now() - start, outcome.chemin];
}

/** Milliseconds to hand the last rendered file to the host and write it, without rendering. */
export async function save_only(name: string): Promise<number> {
  const start = performance.now();
  const outcome = await save_file(`${name}.pdf`, 'application/pdf', rendered, false);
  if (!outcome.ok) throw new Error(outcome.message);
  return performance.now() - start;
}
