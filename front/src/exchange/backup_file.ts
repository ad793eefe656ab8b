// The backup file's text: the envelope as JSON with two-space indentation,
// one byte value per line. The ciphertext makes up nearly all of it, so the
// writer puts its lines straight into bytes and the reader takes them
// straight out of the text, without an array of millions of numbers or a
// second copy of the whole text in between.
import type { SealedBackup } from './backup_crypto';

const ASCII = {
  tab: 9,
  newline: 10,
  carriageReturn: 13,
  space: 32,
  comma: 44,
  zero: 48,
  nine: 57,
  colon: 58,
  closeBracket: 93,
  backslash: 92,
  closeBrace: 125,
};

/** Indentation of an array element inside a member of the envelope. */
const ELEMENT_INDENT = 4;

function digits(b: number): number {
  return b < 10 ? 1 : b < 100 ? 2 : 3;
}

/** Length of `[`, its element lines and `  ]`, as two-space JSON writes them. */
function array_length(bytes: Uint8Array): number {
  if (bytes.length === 0) return 2;
  let total = '[\n'.length + '  ]'.length - 1; // the last element has no comma
  for (let i = 0; i < bytes.length; i++) total += ELEMENT_INDENT + digits(bytes[i]!) + ',\n'.length;
  return total;
}

/** Writes `bytes` as a JSON array member value at `at`; answers the position after it. */
function write_array(out: Uint8Array, at: number, bytes: Uint8Array): number {
  let p = at;
  out[p++] = 0x5b; // [
  if (bytes.length === 0) {
    out[p++] = ASCII.closeBracket;
    return p;
  }
  out[p++] = ASCII.newline;
  const last = bytes.length - 1;
  for (let i = 0; i <= last; i++) {
    const b = bytes[i]!;
    out[p++] = ASCII.space;
    out[p++] = ASCII.space;
    out[p++] = ASCII.space;
    out[p++] = ASCII.space;
    if (b >= 100) out[p++] = ASCII.zero + ((b / 100) | 0);
    if (b >= 10) out[p++] = ASCII.zero + (((b / 10) | 0) % 10);
    out[p++] = ASCII.zero + (b % 10);
    if (i !== last) out[p++] = ASCII.comma;
    out[p++] = ASCII.newline;
  }
  out[p++] = ASCII.space;
  out[p++] = ASCII.space;
  out[p++] = ASCII.closeBracket;
  return p;
}

/** The file's UTF-8 bytes, exactly as `JSON.stringify(envelope, null, 2)` writes the envelope. */
export function backup_file_bytes(sealed: SealedBackup): Uint8Array<ArrayBuffer> {
  const encoder = new TextEncoder();
  const member = (key: string, value: unknown) => encoder.encode(`  ${JSON.stringify(key)}: ${JSON.stringify(value)},\n`);
  const head = [
    encoder.encode('{\n'),
    member('version', 1),
    member('algorithme', 'AES-256-GCM'),
    member('kdf', 'PBKDF2-SHA-256'),
    member('iterations', sealed.iterations),
  ];
  const arrays: Array<[Uint8Array, Uint8Array]> = [
    [encoder.encode('  "sel": '), sealed.sel],
    [encoder.encode('  "iv": '), sealed.iv],
    [encoder.encode('  "donnees": '), sealed.donnees],
  ];
  let size = 1; // the closing "}"
  for (const part of head) size += part.length;
  for (const [name, bytes] of arrays) size += name.length + array_length(bytes) + 2; // ",\n"
  size -= 1; // no comma after the last member

  const out = new Uint8Array(size);
  let p = 0;
  for (const part of head) {
    out.set(part, p);
    p += part.length;
  }
  arrays.forEach(([name, bytes], i) => {
    out.set(name, p);
    p = write_array(out, p + name.length, bytes);
    if (i !== arrays.length - 1) out[p++] = ASCII.comma;
    out[p++] = ASCII.newline;
  });
  out[p++] = ASCII.closeBrace;
  return out;
}

/** Base 64 of `bytes`, in slices: a whole file through one call would exhaust the call stack. */
export function bytes_to_base64(bytes: Uint8Array<ArrayBuffer>): string {
  const native = (bytes as { toBase64?: () => string }).toBase64;
  if (typeof native === 'function') return native.call(bytes);
  const SLICE = 3 * 8192; // a multiple of 3: the slices' base 64 joins without padding in between
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += SLICE) {
    parts.push(btoa(String.fromCharCode.apply(null, bytes.subarray(i, i + SLICE) as unknown as number[])));
  }
  return parts.join('');
}

function is_space(c: number): boolean {
  return c === ASCII.space || c === ASCII.newline || c === ASCII.carriageReturn || c === ASCII.tab;
}

function is_digit(c: number): boolean {
  return c >= ASCII.zero && c <= ASCII.nine;
}

/**
 * The byte values of `text` between `open` (after its "[") and `close` (its
 * "]"), when they are all plain decimal integers 0-255; undefined otherwise.
 */
function scan_bytes(text: string, open: number, close: number): Uint8Array<ArrayBuffer> | undefined {
  // Each value takes at least one digit and one separator.
  const out = new Uint8Array(Math.ceil((close - open) / 2));
  let n = 0;
  let i = open;
  for (;;) {
    while (is_space(text.charCodeAt(i))) i++;
    let c = text.charCodeAt(i);
    if (!is_digit(c)) return undefined;
    let value = c - ASCII.zero;
    i++;
    c = text.charCodeAt(i);
    // JSON allows no leading zero.
    if (value === 0 && is_digit(c)) return undefined;
    while (is_digit(c)) {
      value = value * 10 + (c - ASCII.zero);
      if (value > 255) return undefined;
      c = text.charCodeAt(++i);
    }
    out[n++] = value;
    while (is_space(text.charCodeAt(i))) i++;
    if (i === close) return out.slice(0, n);
    if (text.charCodeAt(i) !== ASCII.comma) return undefined;
    i++;
  }
}

/**
 * The quick road for a file whose envelope ends with its `donnees` array of
 * plain byte values, as every backup is written: the array is read from the
 * text directly and the rest, a few hundred bytes, goes through JSON.parse.
 * Undefined whenever the text is shaped otherwise; the caller then parses it
 * whole, which gives the same envelope or the same error.
 */
function read_trailing_bytes(text: string): Record<string, unknown> | undefined {
  let end = text.length;
  while (end > 0 && is_space(text.charCodeAt(end - 1))) end--;
  if (text.charCodeAt(end - 1) !== ASCII.closeBrace) return undefined;
  let close = end - 1;
  while (close > 0 && is_space(text.charCodeAt(close - 1))) close--;
  close--;
  if (text.charCodeAt(close) !== ASCII.closeBracket) return undefined;
  const open = text.lastIndexOf('[', close);
  let key = open;
  while (key > 0 && is_space(text.charCodeAt(key - 1))) key--;
  if (open < 0 || text.charCodeAt(--key) !== ASCII.colon) return undefined;
  while (key > 0 && is_space(text.charCodeAt(key - 1))) key--;
  const NAME = '"donnees"';
  key -= NAME.length;
  if (key < 0 || !text.startsWith(NAME, key)) return undefined;
  // An escaped quote would make the name part of a longer string.
  let backslashes = 0;
  while (text.charCodeAt(key - 1 - backslashes) === ASCII.backslash) backslashes++;
  if (backslashes % 2 === 1) return undefined;

  const bytes = scan_bytes(text, open + 1, close);
  if (bytes === undefined) return undefined;
  let rest: unknown;
  try {
    // Nothing after "[" can open a string, so this "[]" is the last member's value, named "donnees".
    rest = JSON.parse(text.slice(0, open + 1) + text.slice(close));
  } catch {
    return undefined;
  }
  if (typeof rest !== 'object' || rest === null || Array.isArray(rest)) return undefined;
  const envelope = rest as Record<string, unknown>;
  if (!Array.isArray(envelope.donnees) || envelope.donnees.length !== 0) return undefined;
  envelope.donnees = bytes;
  return envelope;
}

/**
 * The envelope a file's text holds, as JSON.parse reads it, except that
 * `donnees` may come back as bytes instead of an array of numbers. Throws
 * as JSON.parse does on a text that is no JSON.
 */
export function read_backup_file(text: string): unknown {
  return read_trailing_bytes(text) ?? (JSON.parse(text) as unknown);
}
