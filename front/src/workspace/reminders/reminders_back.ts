// The reminders panel while it is open, so that the module screen's Back
// closes it (or the statement open over it) before leaving the module.

type Back = () => void;

let open: Back | null = null;

/** Called when the panel appears; returns what to call when it goes away. */
export function register_open_reminders(back: Back): () => void {
  open = back;
  return () => {
    if (open === back) open = null;
  };
}

/** One step back inside the open panel; false when none is open. */
export function close_open_reminders(): boolean {
  if (open === null) return false;
  open();
  return true;
}
