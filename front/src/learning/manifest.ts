// The update manifest as the service answers it, the text its signature
// covers, and the checks that make it acceptable.
import { verify as ed25519_verify, hashes } from '@noble/ed25519';
import { sha512 } from '@noble/hashes/sha2.js';
import { BAD_DIGEST, BAD_SIGNATURE, NOT_CERTIFIED, SIGNATURE_REFUSED } from './texts';
import { BUILT_IN_KEYS } from './update_service';

// Synchronous hashing from a maintained library, so verification works with
// or without WebCrypto.
hashes.sha512 = sha512;

const CERTIFIED = 'CERTIFIEE_100_POURCENT';
const SIGNATURE_BYTES = 64;
const KEY_BYTES = 32;

/** The fields the application reads, each of the type it expects ("" or 0 when absent or of another type). */
export interface UpdateManifest {
  ok: boolean;
  message: string;
  latest_version: string;
  statut_certification: string;
  sha256_binaire: string;
  signature_ed25519_v2: string;
  slug: string;
  version_code: number;
  platform: string;
  filename: string;
  download_url: string;
  /** Absent when not a positive number. */
  size_bytes?: number;
}

export type ManifestCheck = { valid: true } | { valid: false; reason: string };

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/**
 * Reads a parsed manifest. JSON that is not an object (`[]`, `null`, `42`)
 * reads as a manifest without any field: it offers no update.
 */
export function read_manifest(json: unknown): UpdateManifest {
  const m: Record<string, unknown> = typeof json === 'object' && json !== null && !Array.isArray(json) ? (json as Record<string, unknown>) : {};
  const code = typeof m.version_code === 'number' && Number.isFinite(m.version_code) ? Math.trunc(m.version_code) : 0;
  const size = typeof m.size_bytes === 'number' && m.size_bytes > 0 ? m.size_bytes : undefined;
  return {
    ok: m.ok === true,
    message: text(m.message),
    latest_version: text(m.latest_version),
    statut_certification: text(m.statut_certification),
    sha256_binaire: text(m.sha256_binaire),
    signature_ed25519_v2: text(m.signature_ed25519_v2),
    slug: text(m.slug),
    version_code: code,
    platform: text(m.platform),
    filename: text(m.filename),
    download_url: text(m.download_url),
    ...(size === undefined ? {} : { size_bytes: size }),
  };
}

/** The digest as compared and sent to the host: trimmed, lower case. */
export function expected_digest(manifest: UpdateManifest): string {
  return manifest.sha256_binaire.trim().toLowerCase();
}

/** slug|latest_version|version_code|digest, as UTF-8 bytes. */
export function signed_text(manifest: UpdateManifest): Uint8Array {
  const parts = [manifest.slug, manifest.latest_version, String(manifest.version_code), expected_digest(manifest)];
  return new TextEncoder().encode(parts.join('|'));
}

/** Base64url (or base64) with optional padding; null when it is not valid. */
export function decode_base64url(value: string): Uint8Array | null {
  let b64 = value.trim().replace(/-/g, '+').replace(/_/g, '/');
  if (b64.length % 4 === 1 || !/^[A-Za-z0-9+/]*={0,2}$/.test(b64)) return null;
  b64 = b64.replace(/=+$/, '');
  b64 += '='.repeat((4 - (b64.length % 4)) % 4);
  try {
    const binary = atob(b64);
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}

function accepts(key: Uint8Array, signature: Uint8Array, message: Uint8Array): boolean {
  try {
    // RFC 8032's strict checks, not the more lenient ZIP-215 rules.
    return ed25519_verify(signature, message, key, { zip215: false });
  } catch {
    return false;
  }
}

/** The first failing rule gives the reason; the first built-in key that accepts the signature makes it valid. */
export function verify_manifest(manifest: UpdateManifest, keys: readonly string[] = BUILT_IN_KEYS): ManifestCheck {
  if (manifest.statut_certification !== CERTIFIED) return { valid: false, reason: NOT_CERTIFIED };
  if (!/^[0-9a-f]{64}$/.test(expected_digest(manifest))) return { valid: false, reason: BAD_DIGEST };
  const signature = decode_base64url(manifest.signature_ed25519_v2);
  if (signature === null || signature.length !== SIGNATURE_BYTES) return { valid: false, reason: BAD_SIGNATURE };
  const message = signed_text(manifest);
  for (const encoded of keys) {
    const key = decode_base64url(encoded);
    if (key === null || key.length !== KEY_BYTES) continue;
    if (accepts(key, signature, message)) return { valid: true };
  }
  return { valid: false, reason: SIGNATURE_REFUSED };
}
