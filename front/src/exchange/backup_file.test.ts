// The backup file's writer and reader against the plain JSON functions that
// define its format, and against a file written before they worked in bytes.
import { randomBytes, randomInt } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { SealedBackup } from './backup_crypto';
import { backup_file_bytes, bytes_to_base64, read_backup_file } from './backup_file';

const SAMPLE = readFileSync(new URL('./backup_sample.veldor.json', import.meta.url));

/** The envelope of `sealed` as two-space JSON writes it: the format's definition. */
function reference_text(s: SealedBackup): string {
  const head = { version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations: s.iterations };
  return JSON.stringify({ ...head, sel: [...s.sel], iv: [...s.iv], donnees: [...s.donnees] }, null, 2);
}

function sealed(donnees: Uint8Array, iterations = 600_000, sel = randomBytes(16), iv = randomBytes(12)): SealedBackup {
  return { iterations, sel: new Uint8Array(sel), iv: new Uint8Array(iv), donnees: new Uint8Array(donnees) };
}

/** What the reader gives, with bytes turned back into numbers, to compare with JSON.parse. */
function read_as_numbers(text: string): unknown {
  const envelope = read_backup_file(text) as Record<string, unknown>;
  return envelope.donnees instanceof Uint8Array ? { ...envelope, donnees: [...envelope.donnees] } : envelope;
}

function outcome(read: () => unknown): unknown {
  try {
    return { value: read() };
  } catch (cause) {
    return { error: (cause as Error).name };
  }
}

describe('backup file writer', () => {
  it('writes the sample file again byte for byte', () => {
    const e = JSON.parse(SAMPLE.toString('utf8')) as { iterations: number; sel: number[]; iv: number[]; donnees: number[] };
    const out = backup_file_bytes(sealed(Uint8Array.from(e.donnees), e.iterations, Buffer.from(e.sel), Buffer.from(e.iv)));
    expect(Buffer.from(out).equals(SAMPLE)).toBe(true);
  });

  it('writes what two-space JSON writes, for every byte value and any length', () => {
    const every = Uint8Array.from({ length: 256 }, (_, i) => i);
    const cases = [
      sealed(every),
      sealed(new Uint8Array(0), 1),
      sealed(randomBytes(1), 10_000_000),
      sealed(randomBytes(randomInt(2, 5000)), randomInt(1, 1e6)),
      sealed(randomBytes(16), 600_000, Buffer.alloc(0), Buffer.alloc(0)),
    ];
    for (const s of cases) expect(new TextDecoder().decode(backup_file_bytes(s))).toBe(reference_text(s));
  });

  it('gives the same base 64 as Node, across slice boundaries', () => {
    for (const n of [0, 1, 2, 3, 24_575, 24_576, 24_577, 100_000]) {
      const bytes = new Uint8Array(randomBytes(n));
      expect(bytes_to_base64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
    }
  });
});

describe('backup file reader', () => {
  it('reads the bytes of a written file straight out of its text', () => {
    const s = sealed(randomBytes(3000));
    const envelope = read_backup_file(new TextDecoder().decode(backup_file_bytes(s))) as Record<string, unknown>;
    expect(envelope.donnees).toEqual(s.donnees);
    expect(envelope).toMatchObject({ version: 1, iterations: 600_000, sel: [...s.sel], iv: [...s.iv] });
    expect((read_backup_file(SAMPLE.toString('utf8')) as Record<string, unknown>).donnees).toBeInstanceOf(Uint8Array);
  });

  // Whatever the text, the reader answers what JSON.parse answers, or fails as it does.
  const TEXTS: ReadonlyArray<[string, string]> = [
    ['the sample file', SAMPLE.toString('utf8')],
    ['compact', '{"version":1,"iterations":1000,"sel":[1,2],"iv":[3],"donnees":[0,10,255]}'],
    ['CRLF, tabs and a final newline', '{\r\n\t"sel": [1],\r\n\t"donnees": [\r\n\t\t7 ,\r\n\t\t200\r\n\t]\r\n}\r\n'],
    ['data before other members', '{"donnees": [1, 2], "iv": [3]}'],
    ['numbers written otherwise', '{"donnees": [1e2, 100.0, 2]}'],
    ['a value out of range', '{"donnees": [1, 256]}'],
    ['a negative value', '{"donnees": [-1, 2]}'],
    ['a leading zero', '{"donnees": [01, 2]}'],
    ['a zero', '{"donnees": [0, 0]}'],
    ['a trailing comma', '{"donnees": [1, 2,]}'],
    ['an empty array', '{"donnees": []}'],
    ['a repeated name, the last one counts', '{"donnees": [1, 2], "donnees": [3]}'],
    ['the name inside a longer one', '{"donnees": [9], "x\\"donnees": [1, 2]}'],
    ['the name after an escaped backslash', '{"a\\\\"donnees": [1]}'],
    ['the name inside a string', '{"s": "\\"donnees\\": [", "donnees": [4]}'],
    ['the array inside a nested object', '{"a": 1, "b": {"donnees": [1, 2]} }'],
    ['an array at the top', '[{"donnees": [1]}]'],
    ['a member name without quotes', '{donnees: [1]}'],
    ['something after the object', '{"donnees": [1]} x'],
    ['an unclosed string before', '{"s": "abc, "donnees": [1]}'],
    ['no JSON at all', 'pas du JSON'],
    ['nothing', ''],
  ];
  it.each(TEXTS)('reads %s as JSON.parse does', (_, text) => {
    expect(outcome(() => read_as_numbers(text))).toEqual(outcome(() => JSON.parse(text) as unknown));
  });
});
