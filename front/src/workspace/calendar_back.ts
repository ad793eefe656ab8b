// The calendar panel open on screen, so that the shell's Back closes it before
// anything else. One panel is open at a time: opening one closes the others.

type Close = () => void;

let open: Close | null = null;

/** Called when a panel appears; returns what to call when it goes away. */
export function register_open_calendar(close: Close): () => void {
  if (open !== null && open !== close) open();
  open = close;
  return () => {
    if (open === close) open = null;
  };
}

/** Closes the open calendar panel; false when none is open. */
export function close_open_calendar(): boolean {
  if (open === null) return false;
  // The panel leaves the holder when it unmounts, so a second call made
  // before the next render still answers true and does not go further back.
  open();
  return true;
}
