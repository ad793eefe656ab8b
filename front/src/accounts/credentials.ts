// Credential hashing, salts and SHA-256. WebCrypto does the work where the
// page has it; a collaborator's phone on plain http has no crypto.subtle, and
// there the same functions run in JavaScript with the same results.
import { pbkdf2Async } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, utf8ToBytes } from '@noble/hashes/utils.js';

/** Iteration count of every stored credential; hashes must match across devices. */
export const CREDENTIAL_ITERATIONS = 600_000;
const DERIVED_BITS = 256;
// How long the JavaScript fallback may hold the page before it yields.
const FALLBACK_TICK_MS = 10;

const NO_RANDOM = "Le générateur aléatoire sécurisé de l'appareil est indisponible.";
const BAD_SALT = 'Le sel du compte est illisible.';
const BAD_ITERATIONS = "Le nombre d'itérations doit être un entier positif.";

/** Hashes without WebCrypto, faster than the JavaScript below; null when it cannot. */
export type FastHasher = (secret: string, selHex: string, iterations: number) => Promise<string | null>;
let fastHasher: FastHasher | null = null;

/** Installed at start-up (WebAssembly); without it the JavaScript fallback does the work. */
export function install_fast_hasher(hasher: FastHasher | null): void {
  fastHasher = hasher;
}

// Test seam: when set (even to null), it replaces crypto.subtle.
let installedSubtle: SubtleCrypto | null | undefined;

/** Replaces crypto.subtle for tests; `null` simulates its absence, `undefined` restores it. */
export function installSubtleForTests(subtle: SubtleCrypto | null | undefined): void {
  installedSubtle = subtle;
}

function subtle(): SubtleCrypto | undefined {
  if (installedSubtle !== undefined) return installedSubtle ?? undefined;
  return globalThis.crypto?.subtle ?? undefined;
}

/** `n` bytes from the platform's secure generator; never a weaker source. */
export function random_bytes(n: number): Uint8Array<ArrayBuffer> {
  const c = globalThis.crypto;
  if (typeof c?.getRandomValues !== 'function') throw new Error(NO_RANDOM);
  return c.getRandomValues(new Uint8Array(n));
}

/** `n` random bytes as 2n lower-case hexadecimal digits. */
export function random_hex(n = 16): string {
  return bytesToHex(random_bytes(n));
}

function saltBytes(selHex: string): Uint8Array<ArrayBuffer> {
  if (!/^(?:[0-9a-fA-F]{2})*$/.test(selHex)) throw new Error(BAD_SALT);
  const out = new Uint8Array(selHex.length / 2);
  for (let i = 0; i < out.length; i++) out[i] = parseInt(selHex.slice(2 * i, 2 * i + 2), 16);
  return out;
}

/**
 * PBKDF2-HMAC-SHA-256 of the secret exactly as typed (UTF-8, no trimming or
 * normalisation) with the decoded salt: 64 lower-case hexadecimal digits.
 */
export async function hash_credential(
  secret: string,
  sel_hex: string,
  iterations = CREDENTIAL_ITERATIONS,
): Promise<string> {
  if (!Number.isSafeInteger(iterations) || iterations < 1) throw new Error(BAD_ITERATIONS);
  const password = utf8ToBytes(secret);
  const salt = saltBytes(sel_hex);
  const webCrypto = subtle();
  if (webCrypto !== undefined) {
    try {
      const key = await webCrypto.importKey('raw', password, 'PBKDF2', false, ['deriveBits']);
      const bits = await webCrypto.deriveBits(
        { name: 'PBKDF2', hash: 'SHA-256', salt, iterations },
        key,
        DERIVED_BITS,
      );
      return bytesToHex(new Uint8Array(bits));
    } catch {
      // A web view that lacks PBKDF2 in WebCrypto still gets the same answer below.
    }
  }
  // WebAssembly does the same work about twice as fast as JavaScript, once
  // the application has installed it.
  if (fastHasher !== null) {
    const hex = await fastHasher(secret, sel_hex, iterations);
    if (hex !== null) return hex;
  }
  const derived = await pbkdf2Async(sha256, password, salt, {
    c: iterations,
    dkLen: DERIVED_BITS / 8,
    asyncTick: FALLBACK_TICK_MS,
  });
  return bytesToHex(derived);
}

/** SHA-256 of the UTF-8 bytes of `text`, 64 lower-case hexadecimal digits. */
export async function sha256_hex(text: string): Promise<string> {
  const webCrypto = subtle();
  if (webCrypto !== undefined) {
    try {
      return bytesToHex(new Uint8Array(await webCrypto.digest('SHA-256', utf8ToBytes(text))));
    } catch {
      // Same digest below.
    }
  }
  return sha256_hex_sync(text);
}

/**
 * The same digest computed at once. Inside an IndexedDB transaction nothing
 * but store requests may be awaited (the transaction would commit), so the
 * journal hashes with this one.
 */
export function sha256_hex_sync(text: string): string {
  return bytesToHex(sha256(utf8ToBytes(text)));
}
