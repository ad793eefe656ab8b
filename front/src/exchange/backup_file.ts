// The backup file's text: the envelope as JSON with two-space indentation,
// one byte value per line. The ciphertext makes up nearly all of it, so the
// writer puts its lines straight into bytes and the reader takes them
// straight out of the text, without an array of millions of numbers or a
// second copy of the whole text in between.
import type { SealedBackup } from './backup_crypto';

// Character codes are written as numbers in the loops below: they run over
// millions of bytes, once per export or restore, mostly before the engine
// has optimised them.
const SPACE = 32;
const COMMA = 44;
const NEWLINE = 10;
const CLOSE_BRACKET = 93;
const CLOSE_BRACE = 125;

/** Per byte value: how many digits it takes, and those digits' codes, three slots each. */
const DIGIT_COUNT = new Uint8Array(256);
const DIGITS = new Uint8Array(256 * 3);
for (let v = 0; v < 256; v++) {
  const text = String(v);
  DIGIT_COUNT[v] = text.length;
  for (let k = 0; k < text.length; k++) DIGITS[v * 3 + k] = text.charCodeAt(k);
}

/** Length of `[`, its element lines and `  ]`, as two-space JSON writes them. */
function array_length(bytes: Uint8Array): number {
  if (bytes.length === 0) return '[]'.length;
  // "    N,\n" per element, no comma after the last one.
  let total = '[\n'.length + '  ]'.length - 1 + bytes.length * '    ,\n'.length;
  for (let i = 0; i < bytes.length; i++) total += DIGIT_COUNT[bytes[i]!]!;
  return total;
}

/** Writes `bytes` as a JSON array member value at `at`; answers the position after it. */
function write_array(out: Uint8Array, at: number, bytes: Uint8Array): number {
  let p = at;
  out[p++] = 0x5b; // [
  if (bytes.length === 0) {
    out[p++] = CLOSE_BRACKET;
    return p;
  }
  out[p++] = NEWLINE;
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i]!;
    const d = b * 3;
    out[p] = 32;
    out[p + 1] = 32;
    out[p + 2] = 32;
    out[p + 3] = 32;
    // All three digit slots are written; the next element writes over the unused ones.
    out[p + 4] = DIGITS[d]!;
    out[p + 5] = DIGITS[d + 1]!;
    out[p + 6] = DIGITS[d + 2]!;
    p += 4 + DIGIT_COUNT[b]!;
    out[p] = 44; // ,
    out[p + 1] = 10; // \n
    p += 2;
  }
  // The last element has no comma: its newline moves back over it.
  out[p - 2] = NEWLINE;
  p -= 1;
  out[p++] = SPACE;
  out[p++] = SPACE;
  out[p++] = CLOSE_BRACKET;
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
    if (i !== arrays.length - 1) out[p++] = COMMA;
    out[p++] = NEWLINE;
  });
  out[p++] = CLOSE_BRACE;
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

/**
 * The byte values of `text` from `from` to `to` (its "]"), when they are all
 * plain decimal integers 0-255 between JSON white space and commas;
 * undefined otherwise.
 */
function scan_bytes(text: string, from: number, to: number): Uint8Array<ArrayBuffer> | undefined {
  // A file as written takes at least 7 characters per value ("    0,\n"); a denser one grows the buffer.
  let out = new Uint8Array(Math.ceil((to - from) / 7) + 1);
  let n = 0;
  let i = from;
  for (;;) {
    let c = text.charCodeAt(i);
    while (c === 32 || c === 10 || c === 13 || c === 9) c = text.charCodeAt(++i);
    let value = c - 48;
    if (value < 0 || value > 9) return undefined;
    c = text.charCodeAt(++i);
    let digit = c - 48;
    if (digit >= 0 && digit <= 9) {
      if (value === 0) return undefined; // JSON allows no leading zero
      value = value * 10 + digit;
      c = text.charCodeAt(++i);
      digit = c - 48;
      if (digit >= 0 && digit <= 9) {
        value = value * 10 + digit;
        c = text.charCodeAt(++i);
        digit = c - 48;
        if (value > 255 || (digit >= 0 && digit <= 9)) return undefined;
      }
    }
    if (n === out.length) {
      const grown = new Uint8Array(out.length * 2);
      grown.set(out);
      out = grown;
    }
    out[n++] = value;
    while (c === 32 || c === 10 || c === 13 || c === 9) c = text.charCodeAt(++i);
    if (i === to) return out.subarray(0, n);
    if (c !== 44) return undefined; // ,
    i++;
  }
}

function is_space(c: number): boolean {
  return c === 32 || c === 10 || c === 13 || c === 9;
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
  if (text.charCodeAt(end - 1) !== CLOSE_BRACE) return undefined;
  let close = end - 1;
  while (close > 0 && is_space(text.charCodeAt(close - 1))) close--;
  close--;
  if (text.charCodeAt(close) !== CLOSE_BRACKET) return undefined;
  const open = text.lastIndexOf('[', close);
  let key = open;
  while (key > 0 && is_space(text.charCodeAt(key - 1))) key--;
  if (open < 0 || text.charCodeAt(--key) !== 58 /* : */) return undefined;
  while (key > 0 && is_space(text.charCodeAt(key - 1))) key--;
  const NAME = '"donnees"';
  key -= NAME.length;
  if (key < 0 || !text.startsWith(NAME, key)) return undefined;
  // An escaped quote would make the name part of a longer string.
  let backslashes = 0;
  while (text.charCodeAt(key - 1 - backslashes) === 92 /* \\ */) backslashes++;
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
