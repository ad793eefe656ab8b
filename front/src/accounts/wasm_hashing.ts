// Credential hashing in WebAssembly for pages without WebCrypto: in Web
// Workers when the page can start them (a sign-in's independent hashes then
// run on several cores), else in the rules core on the main thread, after one
// frame so the page's busy text shows.
import { callCore, coreLoaded } from '../core';
import type { FastHasher } from './credentials';
import { hash_in_worker } from './hash_workers';

// The WebAssembly side counts in 32 bits.
const MAX_ITERATIONS = 0xffff_ffff;

let fallbackTold = false;

// Hashing on the page's own thread is slower and freezes the page: whoever
// looks at the console learns it, once.
function tell_fallback(): void {
  if (fallbackTold) return;
  fallbackTold = true;
  console.warn('Empreintes calculées sur la page : les Web Workers sont indisponibles ou ont échoué.');
}

export const wasm_hasher: FastHasher = async (secret, selHex, iterations) => {
  if (iterations > MAX_ITERATIONS) return null;
  const hex = await hash_in_worker(secret, selHex, iterations);
  if (hex !== null) return hex;
  tell_fallback();
  if (!coreLoaded()) return null;
  await new Promise((resolve) => setTimeout(resolve, 0));
  try {
    return String(callCore('pbkdf2_sha256', [secret, selHex, iterations]));
  } catch {
    // A secret the core cannot take as text: the JavaScript fallback answers.
    return null;
  }
};
