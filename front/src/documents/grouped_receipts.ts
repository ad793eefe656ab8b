// Grouped receipts: one record card per selected record, in one A4 document,
// saved as one PDF or printed at once. The cards are built by the core in
// slices with a pause between them and the PDF is written in a worker, so a
// long selection leaves the window responsive and can be stopped at any time.
import type { RecordValues } from '../core';
import { save_file } from './file_output';
import { document_frame, type Orientation, record_card_document, type StoredStructure } from './model';
import { today_text, with_pdf_extension } from './pdf_actions';
import { font_files, render_pdf, roboto_fonts } from './pdf_writer';
import { print_html, print_page_html } from './print_page';
import { cards_for_writer, type ReceiptCard, receipts_description } from './receipts_pdf';
import type { ReceiptsAnswer, ReceiptsJob } from './receipts_worker';

/** Cards built between two pauses. */
const SLICE = 10;

export interface ReceiptsSource {
  moduleId: string;
  /** The records, in list order. */
  records: readonly RecordValues[];
  structure: StoredStructure;
  currency: string;
  /** The card's title, as the single card gets it. */
  titre: string;
  orientation: Orientation;
}

/** Where the work stands: cards built, then pages written. */
export interface ReceiptsProgress {
  etape: 'preparation' | 'ecriture';
  faits: number;
  total: number;
}

export class ReceiptsCancelled extends Error {
  constructor() {
    super('annulé');
  }
}

function pause(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function check(signal: AbortSignal): void {
  if (signal.aborted) throw new ReceiptsCancelled();
}

/** "recus-<module>-<n>-<ms>.pdf" */
export function receipts_file_name(moduleId: string, count: number, nowMs: number): string {
  return `recus-${moduleId}-${count}-${nowMs}.pdf`;
}

/** Every record's card and frame, in the records' order. */
export async function receipt_cards(
  source: ReceiptsSource,
  onProgress: (p: ReceiptsProgress) => void,
  signal: AbortSignal,
): Promise<ReceiptCard[]> {
  const today = today_text();
  const total = source.records.length;
  const cards: ReceiptCard[] = [];
  for (const record of source.records) {
    if (cards.length % SLICE === 0) {
      await pause();
      check(signal);
    }
    const doc = record_card_document(source.moduleId, record, source.structure, source.currency, today, source.orientation, source.titre);
    cards.push({ doc, frame: document_frame(doc, today) });
    onProgress({ etape: 'preparation', faits: cards.length, total });
  }
  return cards;
}

function start_worker(): Worker | null {
  try {
    return new Worker(new URL('./receipts_worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

/** Where no worker can start, the page writes the file itself (the window waits for it). */
async function write_here(cards: readonly ReceiptCard[]): Promise<string> {
  const { cards: light, images } = cards_for_writer(cards);
  return render_pdf(receipts_description(light, images));
}

/** The PDF of the cards as base64; an abort ends the writer at once. */
export async function write_receipts_pdf(
  cards: readonly ReceiptCard[],
  onProgress: (p: ReceiptsProgress) => void,
  signal: AbortSignal,
): Promise<string> {
  check(signal);
  onProgress({ etape: 'ecriture', faits: 0, total: cards.length });
  const vfs = await font_files();
  check(signal);
  const worker = start_worker();
  if (worker === null) return write_here(cards);
  const total = cards.length;
  return new Promise<string>((resolve, reject) => {
    let started = false;
    const finish = () => {
      worker.terminate();
      signal.removeEventListener('abort', cancel);
    };
    const cancel = () => {
      finish();
      reject(new ReceiptsCancelled());
    };
    signal.addEventListener('abort', cancel);
    worker.onmessage = (event: MessageEvent<ReceiptsAnswer>) => {
      const answer = event.data;
      if (answer.type === 'pret') {
        started = true;
        const job: ReceiptsJob = { vfs, fonts: roboto_fonts(vfs), ...cards_for_writer(cards) };
        worker.postMessage(job);
      } else if (answer.type === 'pages') {
        onProgress({ etape: 'ecriture', faits: Math.min(answer.faites, total), total });
      } else if (answer.type === 'fini') {
        finish();
        resolve(answer.base64);
      } else {
        finish();
        reject(new Error(answer.message));
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      // A worker that could not even load leaves the work to the page.
      if (!started) write_here(cards).then(resolve, reject);
      else reject(new Error(event.message || 'Erreur du rédacteur PDF'));
    };
  });
}

/** Builds, writes and saves the receipts' PDF; answers how the save went. */
export async function save_receipts(
  source: ReceiptsSource,
  onProgress: (p: ReceiptsProgress) => void,
  signal: AbortSignal,
): Promise<{ ok: boolean; message: string }> {
  const cards = await receipt_cards(source, onProgress, signal);
  const base64 = await write_receipts_pdf(cards, onProgress, signal);
  check(signal);
  const name = receipts_file_name(source.moduleId, cards.length, Date.now());
  return save_file(with_pdf_extension(name), 'application/pdf', base64, true);
}

// Each card's print page is whole; the bodies follow one another, a page each, under the first one's head.
export function receipts_print_html(cards: readonly ReceiptCard[]): string {
  const pages = cards.map(({ doc, frame }) => print_page_html(doc, frame));
  const first = pages[0] ?? '';
  const head = first.slice(0, first.indexOf('<body>'));
  const bodies = pages.map((page) => page.slice(page.indexOf('<body>') + '<body>'.length, page.lastIndexOf('</body>')));
  const breaks = '<style>.recu { break-after: page; } .recu:last-child { break-after: auto; }</style>';
  return `${head}<body>${breaks}${bodies.map((b) => `<section class="recu">${b}</section>`).join('')}</body></html>`;
}

/** Builds the cards, then opens the print dialog on all of them. */
export async function print_receipts(
  source: ReceiptsSource,
  onProgress: (p: ReceiptsProgress) => void,
  signal: AbortSignal,
): Promise<{ ok: boolean; message: string }> {
  const cards = await receipt_cards(source, onProgress, signal);
  check(signal);
  return print_html(receipts_print_html(cards));
}
