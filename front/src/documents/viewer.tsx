// The A4 viewer: sheets of the document, zoom and fits, pages, full screen,
// a status line and the print / PDF actions the caller hands in.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { type A4Document, document_frame, type Orientation, preview_pages } from './model';
import { today_text } from './pdf_actions';
import { Sheet } from './sheet';
import * as T from './texts';
import { register_open_viewer_menu } from './viewer_back';
import { clamp_zoom, fit_page, fit_width, ZOOM_SETTLE, ZOOM_STEP } from './zoom';
import { ViewerActions } from './viewer_actions';

const SHEET_PX: Record<Orientation, [number, number]> = { portrait: [794, 1123], landscape: [1123, 794] };

export interface ViewerOperations {
  print(): Promise<string>;
  save(openAfter: boolean): Promise<string>;
  share?(): Promise<string>;
}

export interface ViewerProps {
  doc: A4Document;
  onOrientation(orientation: Orientation): void;
  operations: ViewerOperations;
  onClose(): void;
  /** Certificate mode: this sheet, on a single page, in place of the document's. */
  certificate?: ComponentChildren;
}

type Fit = 'largeur' | 'page' | 'manuel';

export function A4Viewer({ doc, onOrientation, operations, onClose, certificate }: ViewerProps) {
  const orientation: Orientation = doc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const [pageIndex, setPageIndex] = useState(0);
  const [fit, setFit] = useState<Fit>('largeur');
  const [zoom, setZoom] = useState(1);
  const [full, setFull] = useState(false);
  const [menu, setMenu] = useState(false);
  const [busy, setBusy] = useState('');
  const [result, setResult] = useState('');
  const stage = useRef<HTMLDivElement>(null);
  const sheet = useRef<HTMLDivElement>(null);

  const view = useMemo(() => {
    try {
      return { preview: preview_pages(doc, orientation, certificate !== undefined), frame: document_frame(doc, today_text()) };
    } catch (cause) {
      console.error(cause);
      return null;
    }
  }, [doc, orientation, certificate === undefined]);

  useEffect(() => {
    setPageIndex(0);
    setFit('largeur');
  }, [orientation, doc.titre]);

  const [w, h] = SHEET_PX[orientation];
  useLayoutEffect(() => {
    const node = stage.current;
    if (!node || fit === 'manuel') return undefined;
    const measure = () => {
      const box = node.getBoundingClientRect();
      if (box.width <= 0 || box.height <= 0) return;
      const contentHeight = Math.max(h, sheet.current?.scrollHeight ?? h);
      const next = fit === 'largeur' ? fit_width(box.width, w) : fit_page(box.width, box.height, w, contentHeight);
      setZoom((z) => (Math.abs(z - next) < ZOOM_SETTLE ? z : next));
    };
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(node);
    return () => observer?.disconnect();
  }, [fit, w, h, full, pageIndex]);

  // Back closes the open menu before the viewer.
  useLayoutEffect(() => (menu ? register_open_viewer_menu(() => setMenu(false)) : undefined), [menu]);

  // Listening from the commit that shows the viewer: an early Escape is not missed.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      if (menu) setMenu(false);
      else onClose();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [menu, onClose]);

  const run = async (working: string, action: () => Promise<string>) => {
    setMenu(false);
    setBusy(working);
    try {
      setResult(await action());
    } catch (cause) {
      setResult(cause instanceof Error ? cause.message : String(cause));
    } finally {
      setBusy('');
    }
  };

  const pages = view?.preview.pages ?? [];
  const count = Math.max(1, pages.length);
  const index = Math.min(pageIndex, count - 1);
  const page = pages[index];
  const step = (delta: number) => {
    setFit('manuel');
    setZoom((z) => clamp_zoom(z + delta));
  };
  const title = doc.titre;
  const status = busy || result || (view ? '' : T.BUILD_FAILED);

  return (
    <div class="a4-backdrop">
      <div class={full ? 'a4-viewer a4-viewer--full' : 'a4-viewer'} role="dialog" aria-modal="true" aria-label={T.VIEWER_LABEL(title)}>
        <div class="a4-bar">
          <button type="button" class="button" aria-label={T.BACK_NAME} onClick={onClose}>
            {T.BACK}
          </button>
          <p class="a4-bar__title">{title}</p>
          <button type="button" class="button" aria-label={T.CLOSE_NAME} onClick={onClose}>
            {T.CLOSE}
          </button>
        </div>
        <div class="a4-zoom">
          <div role="radiogroup" aria-label={T.ORIENTATION_GROUP} class="a4-zoom__group">
            {(['portrait', 'landscape'] as const).map((o) => (
              <button key={o} type="button" role="radio" aria-checked={o === orientation} class={o === orientation ? 'button is-current' : 'button'} onClick={() => o !== orientation && onOrientation(o)}>
                {T.ORIENTATION_NAME[o]}
              </button>
            ))}
          </div>
          <div class="a4-zoom__group">
            <button type="button" class="button" aria-label="Zoom arrière" onClick={() => step(-ZOOM_STEP)}>{T.ZOOM_OUT}</button>
            <span class="a4-zoom__value">{Math.round(zoom * 100)} %</span>
            <button type="button" class="button" aria-label="Zoom avant" onClick={() => step(ZOOM_STEP)}>{T.ZOOM_IN}</button>
            <button type="button" class={fit === 'largeur' ? 'button is-current' : 'button'} title={T.FIT_WIDTH_TIP} onClick={() => setFit('largeur')}>{T.FIT_WIDTH}</button>
            <button type="button" class={fit === 'page' ? 'button is-current' : 'button'} title={T.FIT_PAGE_TIP} onClick={() => setFit('page')}>{T.FIT_PAGE}</button>
            <button type="button" class="button" onClick={() => setFull(!full)}>{full ? T.REDUCE : T.FULL_SCREEN}</button>
          </div>
          <div class="a4-zoom__group">
            <button type="button" class="button" disabled={index === 0} onClick={() => setPageIndex(index - 1)}>{T.PREVIOUS}</button>
            <span class="a4-zoom__value">{T.PAGE_OF(index + 1, count)}</span>
            <button type="button" class="button" disabled={index >= count - 1} onClick={() => setPageIndex(index + 1)}>{T.NEXT}</button>
          </div>
        </div>
        {/* A scrolled area the keyboard reaches too, to read a zoomed page. */}
        <div class="a4-stage" ref={stage} role="region" aria-label={T.STAGE_NAME} tabIndex={0}>
          {view && page && (
            <div class="a4-scroll" style={{ width: `${w * zoom}px`, height: `${Math.max(h, sheet.current?.scrollHeight ?? h) * zoom}px` }}>
              <div ref={sheet} class="a4-scale" style={{ width: `${w}px`, minHeight: `${h}px`, transform: `scale(${zoom})` }}>
                {certificate ?? <Sheet doc={doc} frame={view.frame} page={page} subtitle={view.preview.sousTitre} />}
              </div>
            </div>
          )}
        </div>
        <p class="a4-status" role="status">{status}</p>
        <ViewerActions
          menu={menu}
          setMenu={setMenu}
          canShare={operations.share !== undefined}
          onPrint={() => void run(T.PREPARING_PRINT(orientation), operations.print)}
          onSave={(openAfter) => void run(T.SAVING_PDF(orientation), () => operations.save(openAfter))}
          onShare={() => operations.share && void run(T.PREPARING_SHARE, operations.share)}
        />
      </div>
    </div>
  );
}
