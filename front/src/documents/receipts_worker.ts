// The grouped receipts' PDF, written away from the page so the window stays
// responsive: the page sends the cards and the writer's fonts, the worker
// answers with the pages written so far, then the file.
import * as writerModule from 'pdfmake/build/pdfmake';
import { type ImageTable, receipts_description, type ReceiptCard } from './receipts_pdf';

export interface ReceiptsJob {
  vfs: Record<string, string>;
  fonts: Record<string, Record<string, string>>;
  cards: ReceiptCard[];
  images: ImageTable;
}

export type ReceiptsAnswer =
  | { type: 'pret' }
  | { type: 'pages'; faites: number }
  | { type: 'fini'; base64: string }
  | { type: 'echec'; message: string };

interface Writer {
  createPdf(description: object): { getBase64(): Promise<string> };
  addVirtualFileSystem(vfs: Record<string, string>): void;
  addFonts(fonts: Record<string, Record<string, string>>): void;
  setProgressCallback(callback: (share: number) => void): void;
}

const scope = self as unknown as {
  postMessage(answer: ReceiptsAnswer): void;
  onmessage: ((event: MessageEvent<ReceiptsJob>) => void) | null;
};

// The script is CommonJS: the bundler hands it over as `default`.
const writer = ((writerModule as { default?: unknown }).default ?? writerModule) as Writer;

scope.onmessage = (event) => {
  const { vfs, fonts, cards, images } = event.data;
  void (async () => {
    try {
      writer.addVirtualFileSystem(vfs);
      writer.addFonts(fonts);
      // The writer reports each drawn item: the page count is sent when it changes.
      let sent = 0;
      writer.setProgressCallback((share) => {
        const done = Math.floor(share * cards.length);
        if (done > sent) {
          sent = done;
          scope.postMessage({ type: 'pages', faites: done });
        }
      });
      const base64 = await writer.createPdf(receipts_description(cards, images)).getBase64();
      scope.postMessage({ type: 'fini', base64 });
    } catch (cause) {
      scope.postMessage({ type: 'echec', message: cause instanceof Error ? cause.message : String(cause) });
    }
  })();
};

scope.postMessage({ type: 'pret' });
