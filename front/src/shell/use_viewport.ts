// The window's width class, the phone flag and the on-screen keyboard guess,
// recomputed on resizes, orientation changes and focus moves.
import { useEffect, useState } from 'preact/hooks';
import { current_shape, is_phone, keyboard_open, layout_width, type LayoutWidth } from './phone';

/** Delay before a focus loss counts: the focus may just be moving to the next field. */
const BLUR_SETTLE_MS = 40;

export interface Viewport {
  width: number;
  phone: boolean;
  layout: LayoutWidth;
  keyboardOpen: boolean;
}

function measure(): Viewport {
  const shape = current_shape();
  const focused = document.activeElement;
  const keyboard = keyboard_open({
    width: shape.width ?? 1024,
    windowHeight: shape.height ?? 800,
    viewportHeight: window.visualViewport?.height,
    focused:
      focused instanceof HTMLElement && focused !== document.body
        ? { tag: focused.tagName, type: (focused as HTMLInputElement).type }
        : null,
  });
  return {
    width: shape.width ?? 1024,
    phone: is_phone(shape),
    layout: layout_width(shape.width),
    keyboardOpen: keyboard,
  };
}

function sameViewport(a: Viewport, b: Viewport): boolean {
  return a.phone === b.phone && a.layout === b.layout && a.keyboardOpen === b.keyboardOpen && a.width === b.width;
}

export function useViewport(): Viewport {
  const [viewport, setViewport] = useState(measure);
  useEffect(() => {
    let blurTimer: ReturnType<typeof setTimeout> | undefined;
    const update = () => setViewport((v) => {
      const next = measure();
      return sameViewport(v, next) ? v : next;
    });
    const afterBlur = () => {
      clearTimeout(blurTimer);
      blurTimer = setTimeout(update, BLUR_SETTLE_MS);
    };
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    window.visualViewport?.addEventListener('resize', update);
    document.addEventListener('focusin', update);
    document.addEventListener('focusout', afterBlur);
    return () => {
      clearTimeout(blurTimer);
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
      window.visualViewport?.removeEventListener('resize', update);
      document.removeEventListener('focusin', update);
      document.removeEventListener('focusout', afterBlur);
    };
  }, []);
  return viewport;
}
