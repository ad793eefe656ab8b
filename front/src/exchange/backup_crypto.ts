// The backup envelope: AES-256-GCM over the payload's compact JSON, the key
// derived from the owner's phrase by PBKDF2-HMAC-SHA-256. WebCrypto does the
// work, off the page's thread; the phrase is never kept.
export const BACKUP_ITERATIONS = 600_000;
/** Far above any sane file: a larger count would hold the restore for half an hour. */
export const MAX_BACKUP_ITERATIONS = 10_000_000;
const SALT_BYTES = 16;
const IV_BYTES = 12;
const MIN_PHRASE = 6;

export const PHRASE_TOO_SHORT = 'La phrase de sauvegarde doit contenir au moins 6 caractères.';

export interface BackupEnvelope {
  version: 1;
  algorithme: 'AES-256-GCM';
  kdf: 'PBKDF2-SHA-256';
  iterations: number;
  sel: number[];
  iv: number[];
  donnees: number[];
}

function subtle(): SubtleCrypto {
  const s = globalThis.crypto?.subtle;
  // The backup lives on the owner's computer, a secure context; a plain-http page has no WebCrypto.
  if (s === undefined) throw new Error('Chiffrement indisponible sur cette page.');
  return s;
}

function random_bytes(n: number): Uint8Array<ArrayBuffer> {
  return crypto.getRandomValues(new Uint8Array(n));
}

export async function derive_backup_key(phrase: string, salt: Uint8Array<ArrayBuffer>, iterations = BACKUP_ITERATIONS): Promise<CryptoKey> {
  const material = await subtle().importKey('raw', new TextEncoder().encode(phrase), 'PBKDF2', false, ['deriveKey']);
  return subtle().deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt, iterations },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/** What an envelope carries, its byte strings kept as bytes. */
export interface SealedBackup {
  iterations: number;
  sel: Uint8Array<ArrayBuffer>;
  iv: Uint8Array<ArrayBuffer>;
  donnees: Uint8Array<ArrayBuffer>;
}

export async function seal_backup(payload: unknown, phrase: string, iterations = BACKUP_ITERATIONS): Promise<SealedBackup> {
  if (phrase.length < MIN_PHRASE) throw new Error(PHRASE_TOO_SHORT);
  const salt = random_bytes(SALT_BYTES);
  const iv = random_bytes(IV_BYTES);
  const key = await derive_backup_key(phrase, salt, iterations);
  const plain = new TextEncoder().encode(JSON.stringify(payload));
  const donnees = new Uint8Array(await subtle().encrypt({ name: 'AES-GCM', iv }, key, plain));
  return { iterations, sel: salt, iv, donnees };
}

export async function encrypt_backup(payload: unknown, phrase: string, iterations = BACKUP_ITERATIONS): Promise<BackupEnvelope> {
  const sealed = await seal_backup(payload, phrase, iterations);
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel: [...sealed.sel],
    iv: [...sealed.iv],
    donnees: [...sealed.donnees],
  };
}

/** Bytes as an envelope holds them: an array of numbers 0-255, or bytes already read out of a file. */
function bytes_of(value: unknown, length?: number): Uint8Array<ArrayBuffer> {
  if (value instanceof Uint8Array && (length === undefined || value.length === length)) return value as Uint8Array<ArrayBuffer>;
  if (!Array.isArray(value) || (length !== undefined && value.length !== length)) throw new Error('octets invalides');
  if (!value.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) throw new Error('octets invalides');
  return new Uint8Array(value as number[]);
}

/** The payload inside an envelope; throws on a wrong phrase, an altered byte or anything that is no envelope. */
export async function decrypt_backup(envelope: unknown, phrase: string): Promise<unknown> {
  if (typeof envelope !== 'object' || envelope === null) throw new Error('enveloppe invalide');
  const e = envelope as Record<string, unknown>;
  const n = e.iterations;
  const iterations = typeof n === 'number' && Number.isInteger(n) && n > 0 ? n : BACKUP_ITERATIONS;
  if (iterations > MAX_BACKUP_ITERATIONS) throw new Error('itérations hors limites');
  const key = await derive_backup_key(phrase, bytes_of(e.sel), iterations);
  const plain = await subtle().decrypt({ name: 'AES-GCM', iv: bytes_of(e.iv) }, key, bytes_of(e.donnees));
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(plain)) as unknown;
}
