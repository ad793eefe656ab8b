// The amount in words ends the sentence: one full stop, never two.
export function with_full_stop(text: string): string {
  const trimmed = text.trimEnd();
  return trimmed.endsWith('.') ? trimmed : `${trimmed}.`;
}
