// What the documents test page exposes: module documents built by the core
// and rendered by the application's own PDF path.
import { loadCore, module_by_id, type RecordValues } from '../../front/src/core';
import { blank_form_document, journal_document, module_document, type Orientation } from '../../front/src/documents/model';
import { render_document_pdf } from '../../front/src/documents/pdf_actions';
import { table_font_size } from '../../front/src/documents/pdf_table';
import { render_pdf } from '../../front/src/documents/pdf_writer';

const TODAY = '20/11/2026';
const STRUCTURE = { nomOrganisme: 'ASQ Moukondo', villeSignature: 'Brazzaville' };

function records(moduleId: string, count: number, extra: RecordValues = {}): RecordValues[] {
  const base = module_by_id(moduleId).exemples;
  return Array.from({ length: count }, (_, i) => ({ ...base[i % base.length], ...extra, id: `r${i}` }));
}

/** A card, a list or a blank form of a module as PDF base64. */
export async function module_pdf(
  moduleId: string,
  type: 'fiche' | 'liste' | 'vierge',
  orientation: Orientation,
  count: number,
  extra: RecordValues = {},
): Promise<string> {
  await loadCore();
  const doc =
    type === 'vierge'
      ? blank_form_document(moduleId, STRUCTURE, orientation, TODAY)
      : module_document(
          moduleId,
          STRUCTURE,
          'FCFA',
          null,
          { titre: module_by_id(moduleId).objetCentral, enregistrements: records(moduleId, count, extra), type, orientation },
          TODAY,
        );
  return render_document_pdf(doc);
}

/** The journal as PDF base64, with targets and fingerprints as real records give them. */
export async function journal_pdf(count: number, orientation: Orientation): Promise<string> {
  await loadCore();
  const rows = Array.from({ length: count }, (_, i) => ({
    horodatage: `2026-11-20T08:${String(i % 60).padStart(2, '0')}:00.000Z`,
    utilisateur: 'Mireille',
    action: i % 2 === 0 ? 'CREATION' : 'MODIFICATION',
    cible: `cotisations_caisse_quartier:0b9e6d1c-7a52-4f0e-9c1b-${String(i).padStart(12, '0')}`,
    hash_courant: `${'a3f29c4e'.repeat(7)}${String(i).padStart(8, '0')}`,
  }));
  return render_document_pdf(journal_document(rows, '', STRUCTURE, TODAY, orientation));
}

/** The header and rows of a module's list as the application shows them, kept for the anchor below. */
let anchorTable: { entetes: string[]; lignes: string[][] } | null = null;

/** Builds the texts of a module's `count`-row list once, outside the anchor's measured time; answers the column count. */
export async function prepare_bare_table(moduleId: string, count: number): Promise<number> {
  await loadCore();
  const doc = module_document(
    moduleId,
    STRUCTURE,
    'FCFA',
    null,
    { titre: module_by_id(moduleId).objetCentral, enregistrements: records(moduleId, count), type: 'liste', orientation: 'landscape' },
    TODAY,
  );
  anchorTable = { entetes: doc.entetes, lignes: doc.lignes };
  return doc.entetes.length;
}

/**
 * The anchor of the list PDF: bare pdfmake (the same writer and fonts)
 * drawing a plain table of the same header, rows and columns as the list
 * prepared above, at the list's text size, on landscape A4, as base64.
 */
export async function bare_table_pdf(): Promise<string> {
  if (anchorTable === null) throw new Error('prepare_bare_table first');
  const { entetes, lignes } = anchorTable;
  const body = [entetes.map((text) => ({ text, bold: true })), ...lignes];
  return render_pdf({
    pageSize: 'A4',
    pageOrientation: 'landscape',
    content: [{ table: { headerRows: 1, widths: entetes.map(() => '*'), body } }],
    defaultStyle: { fontSize: table_font_size('landscape', entetes.length) },
  } as unknown as Parameters<typeof render_pdf>[0]);
}
