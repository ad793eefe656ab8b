// The two impure inputs of the store, the clock and fresh identifiers, behind
// one seam so that tests can pin them.
import { random_bytes } from '../accounts/credentials';

let clock: (() => number) | undefined;
let uuidSource: (() => string) | undefined;

/** Replaces the clock (milliseconds since 1970 UTC); `undefined` restores the real one. */
export function installClockForTests(source: (() => number) | undefined): void {
  clock = source;
}

/** Replaces the identifier source; `undefined` restores the real one. */
export function installUuidForTests(source: (() => string) | undefined): void {
  uuidSource = source;
}

export function now_ms(): number {
  return clock ? clock() : Date.now();
}

/** The current instant as stored: UTC, milliseconds, final "Z" (24 characters). */
export function now_iso(): string {
  return new Date(now_ms()).toISOString();
}

/** A random UUID in its 36-character text form. */
export function random_uuid(): string {
  if (uuidSource) return uuidSource();
  // randomUUID exists only in secure contexts; a phone on plain http has getRandomValues alone.
  const c = globalThis.crypto;
  if (typeof c?.randomUUID === 'function') return c.randomUUID();
  return uuid_from_bytes(random_bytes(16));
}

/** Version 4 UUID text of 16 random bytes. */
export function uuid_from_bytes(bytes: Uint8Array): string {
  const b = Uint8Array.from(bytes);
  b[6] = ((b[6] ?? 0) & 0x0f) | 0x40;
  b[8] = ((b[8] ?? 0) & 0x3f) | 0x80;
  const hex = Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20, 32)}`;
}
