import { sign } from '@noble/ed25519';
import { describe, expect, it } from 'vitest';
import { decode_base64url, read_manifest, signed_text, verify_manifest } from './manifest';
import { base64url, DIGEST, signed_manifest, test_key } from './testing';

const first = test_key();
const second = test_key();
const keys = [first.publicKey, second.publicKey];

describe('signed manifest text', () => {
  it('is slug|version|version code|digest trimmed and in lower case', () => {
    const manifest = read_manifest({
      slug: 'solvane',
      latest_version: '2.2.0',
      version_code: 22,
      sha256_binaire: `  ${DIGEST.toUpperCase()} `,
    });
    expect(new TextDecoder().decode(signed_text(manifest!))).toBe(`solvane|2.2.0|22|${DIGEST}`);
    expect(new TextDecoder().decode(signed_text(read_manifest({ slug: 'é' })!))).toBe('é||0|');
  });

  it('reads JSON that is not an object as no field at all, and every field of its expected type', () => {
    for (const json of [[], null, 42, 'texte']) expect(read_manifest(json)).toMatchObject({ ok: false, latest_version: '', version_code: 0 });
    expect(read_manifest({ ok: 'true', version_code: '22', size_bytes: -4 })).toMatchObject({ ok: false, version_code: 0 });
    expect(read_manifest({ size_bytes: -4 })).not.toHaveProperty('size_bytes');
  });
});

describe('verify_manifest', () => {
  it('accepts a manifest signed by the first key', () => {
    expect(verify_manifest(signed_manifest(first), keys)).toEqual({ valid: true });
  });

  it('accepts a signature that only the second key accepts', () => {
    expect(verify_manifest(signed_manifest(second), keys)).toEqual({ valid: true });
    expect(verify_manifest(signed_manifest(second), [first.publicKey])).toEqual({
      valid: false,
      reason: 'Signature numérique Ed25519 refusée par votre application.',
    });
  });

  it('skips a built-in key that is not 32 bytes', () => {
    expect(verify_manifest(signed_manifest(first), ['AAAA', 'pas une clé', first.publicKey])).toEqual({ valid: true });
  });

  it('takes the signature with or without padding, in base64url or base64', () => {
    const manifest = signed_manifest(first);
    const sig = decode_base64url(manifest.signature_ed25519_v2)!;
    const standard = btoa(String.fromCharCode(...sig));
    for (const form of [`${manifest.signature_ed25519_v2}==`, standard, ` ${manifest.signature_ed25519_v2}\n`]) {
      expect(verify_manifest({ ...manifest, signature_ed25519_v2: form }, keys)).toEqual({ valid: true });
    }
  });

  const refusal = (reason: string) => ({ valid: false, reason });
  it.each([
    [
      'a signature made over another version code',
      () => {
        const other = signed_manifest(first, { version_code: 21 });
        return { ...signed_manifest(first), signature_ed25519_v2: other.signature_ed25519_v2 };
      },
      'Signature numérique Ed25519 refusée par votre application.',
    ],
    [
      'a manifest whose version was raised after signing',
      () => ({ ...signed_manifest(first), latest_version: '9.0.0' }),
      'Signature numérique Ed25519 refusée par votre application.',
    ],
    [
      'a 63-byte signature',
      () => {
        const m = signed_manifest(first);
        return { ...m, signature_ed25519_v2: base64url(decode_base64url(m.signature_ed25519_v2)!.slice(0, 63)) };
      },
      'Signature numérique Ed25519 absente ou tronquée.',
    ],
    ['no signature', () => signed_manifest(first, { signature_ed25519_v2: '' }), 'Signature numérique Ed25519 absente ou tronquée.'],
    ['a signature that is not base64url', () => signed_manifest(first, { signature_ed25519_v2: 'a b$c' }), 'Signature numérique Ed25519 absente ou tronquée.'],
    ['a version not certified', () => signed_manifest(first, { statut_certification: 'EN_TEST' }), "Cette version n'est pas encore certifiée à 100 % par VELDOR."],
    ['a digest one digit short', () => signed_manifest(first, { sha256_binaire: DIGEST.slice(1) }), 'Empreinte de sécurité SHA-256 absente ou invalide.'],
    ['a digest with a letter past f', () => signed_manifest(first, { sha256_binaire: `g${DIGEST.slice(1)}` }), 'Empreinte de sécurité SHA-256 absente ou invalide.'],
  ])('refuses %s', (_, make, reason) => {
    expect(verify_manifest(make(), keys)).toEqual(refusal(reason));
  });

  it('checks the certification first, then the digest, then the signature', () => {
    const all_wrong = signed_manifest(first, { statut_certification: '', sha256_binaire: '', signature_ed25519_v2: '' });
    expect(verify_manifest(all_wrong, keys)).toEqual(refusal("Cette version n'est pas encore certifiée à 100 % par VELDOR."));
  });

  it('accepts an upper-case digest with blanks, the signature being over its trimmed lower-case form', () => {
    const manifest = signed_manifest(first, { sha256_binaire: ` ${DIGEST.toUpperCase()}  ` });
    expect(verify_manifest(manifest, keys)).toEqual({ valid: true });
    const bytes = signed_text(manifest);
    expect(base64url(sign(bytes, first.secret))).toBe(manifest.signature_ed25519_v2);
  });
});
