// Zoom of the preview sheet: fits, steps and their bounds.
export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const ZOOM_STEP = 0.12;
/** Changes smaller than this are ignored, so a resize does not make the sheet jitter. */
export const ZOOM_SETTLE = 0.004;
const STAGE_MIN = 240;
const STAGE_GAP = 20;

export function clamp_zoom(z: number): number {
  const bounded = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Number.isFinite(z) ? z : 1));
  return Math.round(bounded * 10000) / 10000;
}

export function fit_width(stageWidth: number, sheetWidth: number): number {
  return clamp_zoom(Math.min(1, Math.max(STAGE_MIN, stageWidth - STAGE_GAP) / sheetWidth));
}

export function fit_page(stageWidth: number, stageHeight: number, sheetWidth: number, sheetHeight: number): number {
  const w = Math.max(STAGE_MIN, stageWidth - STAGE_GAP);
  const h = Math.max(STAGE_MIN, stageHeight - STAGE_GAP);
  return clamp_zoom(Math.min(1, w / sheetWidth, h / sheetHeight));
}
