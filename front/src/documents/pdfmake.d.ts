// The two browser scripts of the PDF writer, typed as this application uses them.
declare module 'pdfmake/build/pdfmake' {
  interface PdfDocument {
    getBase64(): Promise<string>;
  }
  interface PdfMakeApi {
    createPdf(description: object): PdfDocument;
    addVirtualFileSystem(vfs: Record<string, string>): void;
    addFonts(fonts: Record<string, Record<string, string>>): void;
  }
  const pdfMake: PdfMakeApi;
  export = pdfMake;
}

declare module 'pdfmake/build/vfs_fonts' {
  const vfs: Record<string, string>;
  export = vfs;
}
