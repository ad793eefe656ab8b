// What the receipts benchmark page exposes: the dues module's grouped
// receipts through the application's own path, and its anchor, the same
// records' single cards rendered one by one by the single card's path.
import { loadCore, module_by_id, type RecordValues } from '../../front/src/core';
import { receipt_cards, type ReceiptsSource, write_receipts_pdf } from '../../front/src/documents/grouped_receipts';
import { module_document } from '../../front/src/documents/model';
import { render_document_pdf } from '../../front/src/documents/pdf_actions';
import { render_pdf } from '../../front/src/documents/pdf_writer';
import { cards_for_writer, receipts_description } from '../../front/src/documents/receipts_pdf';

const TODAY = '20/11/2026';
const STRUCTURE = { nomOrganisme: 'ASQ Moukondo', villeSignature: 'Brazzaville' };
const MODULE = 'module5';

function records(count: number): RecordValues[] {
  const base = module_by_id(MODULE).exemples;
  return Array.from({ length: count }, (_, i) => ({
    ...base[i % base.length],
    id: `r${i}`,
    code_quittance: `COT-2026-${String(i).padStart(5, '0')}`,
    montant_verse: 1000 + 250 * i,
  }));
}

function source(count: number): ReceiptsSource {
  return {
    moduleId: MODULE,
    records: records(count),
    structure: STRUCTURE,
    currency: 'FCFA',
    titre: module_by_id(MODULE).objetCentral,
    orientation: 'portrait',
  };
}

/** The grouped receipts' PDF as the selection bar makes it (cards in slices, PDF in the worker); answers its base64 length. */
export async function grouped_pdf(count: number): Promise<number> {
  await loadCore();
  const never = new AbortController().signal;
  const cards = await receipt_cards(source(count), () => {}, never);
  return (await write_receipts_pdf(cards, () => {}, never)).length;
}

/** The same document written on the page itself, where the page's heap shows what the writer holds. */
export async function grouped_pdf_on_page(count: number): Promise<number> {
  await loadCore();
  const cards = await receipt_cards(source(count), () => {}, new AbortController().signal);
  const { cards: light, images } = cards_for_writer(cards);
  return (await render_pdf(receipts_description(light, images))).length;
}

/** The anchor: each record's card built and rendered alone, one after the other; answers the total base64 length. */
export async function single_pdfs(count: number): Promise<number> {
  await loadCore();
  const { moduleId, records: all, structure, currency, titre, orientation } = source(count);
  let length = 0;
  for (const record of all) {
    const doc = module_document(moduleId, structure, currency, null, { titre, enregistrements: [record], type: 'fiche', orientation }, TODAY);
    length += (await render_document_pdf(doc)).length;
  }
  return length;
}
