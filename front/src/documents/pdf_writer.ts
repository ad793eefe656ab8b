// The PDF writer and its Roboto fonts: fetched on the first PDF, kept for the launch.
import type { PdfDescription } from './pdf_types';

interface Writer {
  createPdf(description: object): { getBase64(): Promise<string> };
}

const FONT_FILES = {
  normal: 'Roboto-Regular.ttf',
  bold: 'Roboto-Medium.ttf',
  italics: 'Roboto-Italic.ttf',
  bolditalics: 'Roboto-MediumItalic.ttf',
} as const;

let loading: Promise<Writer> | null = null;

async function load(): Promise<Writer> {
  const [writerModule, vfs] = await Promise.all([import('pdfmake/build/pdfmake'), font_files()]);
  // The scripts are CommonJS: the bundler hands them over as `default`.
  const writer = ((writerModule as { default?: unknown }).default ?? writerModule) as Writer & {
    addVirtualFileSystem(vfs: Record<string, string>): void;
    addFonts(fonts: Record<string, Record<string, string>>): void;
  };
  writer.addVirtualFileSystem(vfs);
  writer.addFonts(roboto_fonts(vfs));
  return writer;
}

/** The font table of the writer: each style that `vfs` lacks falls back to the regular face. */
export function roboto_fonts(vfs: Record<string, string>): Record<string, Record<string, string>> {
  const pick = (name: string) => (typeof vfs[name] === 'string' ? name : FONT_FILES.normal);
  return {
    Roboto: {
      normal: FONT_FILES.normal,
      bold: pick(FONT_FILES.bold),
      italics: pick(FONT_FILES.italics),
      bolditalics: pick(FONT_FILES.bolditalics),
    },
  };
}

/** The fonts' files, for this writer and for one that runs elsewhere (a worker). */
export async function font_files(): Promise<Record<string, string>> {
  const fontsModule = await import('pdfmake/build/vfs_fonts');
  return ((fontsModule as { default?: unknown }).default ?? fontsModule) as Record<string, string>;
}

function writer(): Promise<Writer> {
  if (loading === null) {
    loading = load().catch((cause: unknown) => {
      // A failed load is tried again at the next request.
      loading = null;
      throw cause;
    });
  }
  return loading;
}

/** The PDF file as base64 text. */
export async function render_pdf(description: PdfDescription): Promise<string> {
  return (await writer()).createPdf(description).getBase64();
}
