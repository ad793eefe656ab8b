// Grouped receipts: the record cards of several records as one PDF, each card
// starting a page of its own, laid out exactly as the single card's PDF.
// Pure description code, shared by the receipts worker and the page.
import type { A4Document, DocumentFrame } from './model';
import { pdf_description } from './pdf_description';
import type { PdfDescription, PdfNode } from './pdf_types';

/** One record's card and its frame, as the core built them. */
export interface ReceiptCard {
  doc: A4Document;
  frame: DocumentFrame;
}

// The writer refuses two nodes with one id: each card's ids get the card's number.
function numbered_ids(node: unknown, suffix: string): unknown {
  if (Array.isArray(node)) return node.map((n) => numbered_ids(n, suffix));
  if (node === null || typeof node !== 'object' || Object.getPrototypeOf(node) !== Object.prototype) return node;
  const copy: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(node)) {
    copy[key] = key === 'id' && typeof value === 'string' ? `${value}${suffix}` : numbered_ids(value, suffix);
  }
  return copy;
}

/** Images by name: each card names the logo, signature and stamp instead of carrying them. */
export type ImageTable = Record<string, string>;

/**
 * The cards as they travel to the writer: the profile left out (the frames
 * carry what the page shows of it) and each distinct image once, by name.
 */
export function cards_for_writer(cards: readonly ReceiptCard[]): { cards: ReceiptCard[]; images: ImageTable } {
  const names = new Map<string, string>();
  const images: ImageTable = {};
  const named = (data: string | null): string | null => {
    if (data === null || data === '') return data;
    let name = names.get(data);
    if (name === undefined) {
      name = `image-${names.size + 1}`;
      names.set(data, name);
      images[name] = data;
    }
    return name;
  };
  const light = cards.map(({ doc, frame }) => ({
    doc: { ...doc, structure: {} as A4Document['structure'] },
    frame: {
      ...frame,
      logo: named(frame.logo),
      signature: frame.signature && {
        ...frame.signature,
        imageSignature: named(frame.signature.imageSignature),
        imageCachet: named(frame.signature.imageCachet),
      },
    },
  }));
  return { cards: light, images };
}

/** The description of the whole document: page settings of the first card, the cards one after the other. */
export function receipts_description(cards: readonly ReceiptCard[], images: ImageTable = {}): PdfDescription & { images: ImageTable } {
  const first = cards[0];
  if (first === undefined) throw new Error('Aucun reçu à écrire.');
  const content: PdfNode[] = [];
  cards.forEach((card, i) => {
    const nodes = numbered_ids(pdf_description(card.doc, card.frame).content, `-recu-${i + 1}`) as PdfNode[];
    const [head, ...rest] = nodes;
    if (head === undefined) return;
    content.push(i === 0 || typeof head === 'string' ? head : { ...head, pageBreak: 'before' }, ...rest);
  });
  return { ...pdf_description(first.doc, first.frame), content, images };
}
