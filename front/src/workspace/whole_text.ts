// Texts that read as one thing — a date, a time, a reference code, an amount,
// a phone number — and are never cut over two lines, wherever they are shown.

const SPACE = '[ \\u00a0\\u202f]';
const WHOLE = [
  // 13/12/2026, 2026-12-13, 2026-12-13 14:22:01, 14:22
  /^\d{1,2}\/\d{1,2}\/\d{2,4}$/,
  /^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?(\.\d+)?Z?)?$/,
  /^\d{1,2}[:h]\d{2}(:\d{2})?$/,
  // COT-2026-0869, PAR-A1-008, SLV-E289D9AD: letters and digits joined by dashes, slashes or dots
  /^(?=.*\d)[A-Za-z0-9]+([-_/.][A-Za-z0-9]+)+$/,
  // 15 000 FCFA, -2 500, 12,5 %
  new RegExp(`^[-+]?\\d{1,3}(${SPACE}\\d{3})*(,\\d+)?(${SPACE}?(\\p{L}{1,6}|%))?$`, 'u'),
  // +242 06 111 22 33
  /^\+?\d[\d \u00a0.-]{5,}\d$/,
];

export function is_whole_text(text: string): boolean {
  const t = text.trim();
  return t !== '' && t.length <= 40 && WHOLE.some((pattern) => pattern.test(t));
}

/** The same text with its inner spaces made unbreakable, as width estimates read it. */
export function glued(text: string): string {
  return is_whole_text(text) ? text.trim().replace(/ /g, '\u00a0') : text;
}
