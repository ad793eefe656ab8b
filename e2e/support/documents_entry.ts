// What the documents test page exposes: module documents built by the core
// and rendered by the application's own PDF path.
import { loadCore, module_by_id, type RecordValues } from '../../front/src/core';
import { blank_form_document, journal_document, module_document, type Orientation } from '../../front/src/documents/model';
import { render_document_pdf } from '../../front/src/documents/pdf_actions';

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
