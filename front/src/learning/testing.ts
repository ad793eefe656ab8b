// Throwaway Ed25519 keys and signed manifests for the update tests.
import { getPublicKey, sign, utils } from '@noble/ed25519';
import { read_manifest, signed_text, type UpdateManifest } from './manifest';

export interface TestKey {
  secret: Uint8Array;
  /** base64url without padding, as the built-in keys are written. */
  publicKey: string;
}

export function base64url(bytes: Uint8Array): string {
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function test_key(): TestKey {
  const secret = utils.randomSecretKey();
  return { secret, publicKey: base64url(getPublicKey(secret)) };
}

export const DIGEST = 'a3f1c2d4e5b6978812345678'.padEnd(64, '0');

/** A certified manifest for 2.2.0, signed by `key` unless `fields` brings its own signature. */
export function signed_manifest(key: TestKey, fields: Record<string, unknown> = {}): UpdateManifest {
  const manifest = read_manifest({
    ok: true,
    latest_version: '2.2.0',
    statut_certification: 'CERTIFIEE_100_POURCENT',
    sha256_binaire: DIGEST,
    slug: 'solvane',
    version_code: 22,
    platform: 'windows',
    download_url: 'https://localhost:47843/telechargements/VELDOR_solvane_v2.2.0.exe',
    size_bytes: 12_897_484,
    ...fields,
  });
  if (manifest === null) throw new Error('manifeste de test illisible');
  if (typeof fields.signature_ed25519_v2 === 'string') return manifest;
  return { ...manifest, signature_ed25519_v2: base64url(sign(signed_text(manifest), key.secret)) };
}
