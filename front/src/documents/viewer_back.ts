// The viewer's "⋯" menu while it is open, so that Back closes the menu alone
// and leaves the viewer on screen.

type Close = () => void;

let open: Close | null = null;

/** Called when the menu opens; returns what to call when it closes. */
export function register_open_viewer_menu(close: Close): () => void {
  open = close;
  return () => {
    if (open === close) open = null;
  };
}

/** Closes the open viewer menu; false when none is open. */
export function close_open_viewer_menu(): boolean {
  if (open === null) return false;
  open();
  return true;
}
