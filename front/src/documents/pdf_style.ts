// Fixed measures and colours of the PDF page: one place, so the builder reads as layout.
import type { Density, Orientation } from './model';

export const BLUE = '#1D3F91';
export const GOLD = '#E8A808';
export const INK = '#111318';
export const MUTED = '#5A6070';
export const SLATE = '#475569';
export const RIGHT_INK = '#334155';
export const BOX_LINE = '#CBD5E1';
export const PALE = '#F8FAFC';
export const AMOUNT_FILL = '#EEF2FF';
export const TOTALS_FILL = '#E4E7EC';
export const OUTER_LINE = '#64748B';
export const INNER_LINE = '#94A3B8';
export const LEGAL_FILL = '#FFFBEB';

export const PAGE_MARGINS: [number, number, number, number] = [28, 28, 28, 42];
export const FOOTER_MARGINS: [number, number, number, number] = [28, 8, 28, 16];

export const USABLE_WIDTH: Record<Orientation, number> = { portrait: 539, landscape: 786 };
export const SHORT_LABEL: Record<Orientation, string> = {
  portrait: 'A4 Portrait',
  landscape: 'A4 Paysage',
};
export const BASE_FONT: Record<Orientation, number> = { portrait: 9, landscape: 8.5 };
export const PAIRS_PER_ROW: Record<Orientation, number> = { portrait: 2, landscape: 3 };

/** Cell padding in points: horizontal, vertical. */
export const DENSITY_PADDING: Record<Density, [number, number]> = {
  compact: [3.5, 3],
  normal: [5, 4.8],
  confort: [7.5, 7.2],
};

/** The extra room a cell's vertical alignment takes, per density. */
export const CELL_MARGIN: Record<Density, number> = { compact: 1.5, normal: 2.5, confort: 4 };

export const PLACEHOLDER_CITY = '________';
