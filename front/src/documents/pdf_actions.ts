// Render, save and print one document; each returns an outcome with a French message.
import { type FileOutcome, save_file } from './file_output';
import { type A4Document, document_frame } from './model';
import { SIGNATURE_START } from './pdf_blocks';
import { pdf_description } from './pdf_description';
import { TABLE_END } from './pdf_table';
import type { PdfDescription } from './pdf_types';
import { render_pdf } from './pdf_writer';
import { print_document, type PrintOutcome } from './print_page';

/** Today as "JJ/MM/AAAA", the date of a document that carries none. */
export function today_text(now: Date = new Date()): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(now.getDate())}/${two(now.getMonth() + 1)}/${now.getFullYear()}`;
}

export function with_pdf_extension(name: string): string {
  return name.toLowerCase().endsWith('.pdf') ? name : `${name}.pdf`;
}

/**
 * The PDF of a document. When the signature would start a page of its own
 * after a table, the document is laid out again with the table's last row
 * carried over to that page, so the signature stays with the table's end.
 */
export async function render_document_pdf(doc: A4Document): Promise<string> {
  const frame = document_frame(doc, today_text());
  let tableEnd = 0;
  let alone = false;
  const watched: PdfDescription = {
    ...pdf_description(doc, frame),
    pageBreakBefore: (node) => {
      if (node.id?.startsWith(`${TABLE_END}-`) === true) tableEnd = Math.max(tableEnd, ...node.pageNumbers);
      if (node.id === SIGNATURE_START && tableEnd > 0 && (node.pageNumbers[0] ?? 0) > tableEnd) alone = true;
      return false;
    },
  };
  const first = await render_pdf(watched);
  return alone && doc.entetes.length > 0 && doc.lignes.length > 1 ? render_pdf(pdf_description(doc, frame, true)) : first;
}

export async function save_pdf(doc: A4Document, name: string, openAfter = true): Promise<FileOutcome> {
  const base64 = await render_document_pdf(doc);
  return save_file(with_pdf_extension(name), 'application/pdf', base64, openAfter);
}

export function print_a4(doc: A4Document): PrintOutcome {
  const orientation = doc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const shaped = { ...doc, orientation } as const;
  return print_document(shaped, document_frame(shaped, today_text()));
}
