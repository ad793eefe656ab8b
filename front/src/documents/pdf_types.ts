// The small part of the PDF writer's description language that the builder uses.
export type PdfNode = { [key: string]: unknown } | string;

export interface PdfTableLayout {
  hLineWidth(i: number, node: PdfTableNode): number;
  vLineWidth(i: number, node: PdfTableNode): number;
  hLineColor(i: number, node: PdfTableNode): string;
  vLineColor(i: number, node: PdfTableNode): string;
  paddingLeft(i: number, node: PdfTableNode): number;
  paddingRight(i: number, node: PdfTableNode): number;
  paddingTop(i: number, node: PdfTableNode): number;
  paddingBottom(i: number, node: PdfTableNode): number;
}

export interface PdfTableNode {
  table: { body: unknown[][]; widths?: unknown[] };
}

export interface PdfFooter {
  columns: PdfNode[];
  margin: [number, number, number, number];
}

export interface PdfDescription {
  pageSize: 'A4';
  pageOrientation: 'portrait' | 'landscape';
  pageMargins: [number, number, number, number];
  defaultStyle: { font: string; fontSize: number; color: string };
  styles: { titre: { fontSize: number; bold: boolean; color: string } };
  footer(currentPage: number, pageCount: number): PdfFooter;
  content: PdfNode[];
  /** Asked for every laid-out node; true moves the node to a new page. */
  pageBreakBefore?(node: PdfNodeInfo): boolean;
}

export interface PdfNodeInfo {
  id?: string;
  pageNumbers: number[];
}

