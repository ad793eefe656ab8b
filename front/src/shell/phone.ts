// Phone presentation, the fitting of the header title on phones and the
// on-screen keyboard guess that hides the bottom bar.

export interface WindowShape {
  width?: number;
  height?: number;
  coarsePointer: boolean;
}

// Sizes a web view does not report count as a laptop window.
const MISSING_WIDTH = 1024;
const MISSING_HEIGHT = 800;

export function is_phone(shape: WindowShape): boolean {
  const width = shape.width || MISSING_WIDTH;
  const height = shape.height || MISSING_HEIGHT;
  return width <= 639 || (shape.coarsePointer && height <= 500 && width <= 920);
}

export function current_shape(): WindowShape {
  const coarse =
    typeof matchMedia === 'function' ? matchMedia('(pointer: coarse)').matches : false;
  return { width: window.innerWidth, height: window.innerHeight, coarsePointer: coarse };
}

export type LayoutWidth = 'etroit' | 'moyen' | 'large';

/** Below 640 px: bottom bar; up to 1023 px: narrow sidebar; then the full sidebar. */
export function layout_width(width: number | undefined): LayoutWidth {
  const w = width || MISSING_WIDTH;
  return w < 640 ? 'etroit' : w < 1024 ? 'moyen' : 'large';
}

export interface TitleFit {
  sizePx: number;
  spacingEm: number;
}

const FIT_START: TitleFit = { sizePx: 16.5, spacingEm: 0 };
const FIT_MAX_STEPS = 60;
const MIN_BOX_PX = 40;

/**
 * Shrinks the title until it fits: first the size down to 11.2 px, then the
 * letter spacing down to −0.04 em, then the size down to 10 px.
 */
export function fit_title(overflows: (fit: TitleFit) => boolean, boxWidth: number): TitleFit | null {
  if (boxWidth < MIN_BOX_PX) return null;
  let fit = { ...FIT_START };
  for (let step = 0; step < FIT_MAX_STEPS && overflows(fit); step++) {
    if (fit.sizePx > 11.2) fit = { ...fit, sizePx: Math.max(11.2, round(fit.sizePx - 0.4)) };
    else if (fit.spacingEm > -0.04) fit = { ...fit, spacingEm: Math.max(-0.04, round(fit.spacingEm - 0.005)) };
    else if (fit.sizePx > 10) fit = { ...fit, sizePx: Math.max(10, round(fit.sizePx - 0.3)) };
    else break;
  }
  return fit;
}

function round(n: number): number {
  return Math.round(n * 1000) / 1000;
}

export interface KeyboardProbe {
  width: number;
  windowHeight: number;
  viewportHeight: number | undefined;
  focused: { tag: string; type?: string } | null;
}

const TYPING_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);
const NON_TYPING_INPUTS = new Set(['checkbox', 'radio', 'range', 'file', 'button', 'submit', 'reset', 'color']);

/** Below 640 px, the keyboard counts as open when the viewport shrank or a text field has the focus. */
export function keyboard_open(probe: KeyboardProbe): boolean {
  if (probe.width >= 640) return false;
  if (probe.viewportHeight !== undefined && probe.viewportHeight < probe.windowHeight * 0.78) return true;
  const f = probe.focused;
  if (f === null || !TYPING_TAGS.has(f.tag)) return false;
  return f.tag !== 'INPUT' || !NON_TYPING_INPUTS.has((f.type ?? 'text').toLowerCase());
}
