/// <reference types="node" />
import { pbkdf2Sync } from 'node:crypto';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { wasm_hasher } from './wasm_hashing';
import {
  hash_credential,
  installSubtleForTests,
  install_fast_hasher,
  random_hex,
  sha256_hex,
  sha256_hex_sync,
} from './credentials';

afterEach(() => installSubtleForTests(undefined));

const hex = (text: string) => Buffer.from(text, 'utf8').toString('hex');

// Published PBKDF2-HMAC-SHA-256 vectors (RFC 7914 §11, first 32 bytes; and the
// widely published "password"/"salt" series), then our own at 600 000.
const VECTORS = [
  ['passwd', hex('salt'), 1, '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc'],
  ['password', hex('salt'), 1, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
  ['password', hex('salt'), 2, 'ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43'],
  ['password', hex('salt'), 4096, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
] as const;
const OWN_600K = ['123456', '000102030405060708090a0b0c0d0e0f', '93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c'] as const;

// WebCrypto through a wrapper that counts its calls, so a silent fall-back
// to JavaScript cannot pass for WebCrypto.
let webCryptoCalls = 0;
const real = globalThis.crypto.subtle;
const counting = {
  importKey: (...args: Parameters<SubtleCrypto['importKey']>) => real.importKey(...args),
  deriveBits: (...args: Parameters<SubtleCrypto['deriveBits']>) => (webCryptoCalls++, real.deriveBits(...args)),
  digest: (...args: Parameters<SubtleCrypto['digest']>) => (webCryptoCalls++, real.digest(...args)),
} as unknown as SubtleCrypto;
const refusing = {
  importKey: () => Promise.reject(new DOMException('PBKDF2', 'NotSupportedError')),
  digest: () => Promise.reject(new DOMException('SHA-256', 'NotSupportedError')),
} as unknown as SubtleCrypto;

// [name, subtle to install, WebCrypto expected to answer]
const IMPLEMENTATIONS = [
  ['WebCrypto', counting, true],
  ['the JavaScript fallback', null, false],
  ['the fallback after WebCrypto refuses', refusing, false],
] as const;

describe.each(IMPLEMENTATIONS)('hash_credential through %s', (_, subtle, viaWebCrypto) => {
  const install = () => installSubtleForTests(subtle);
  beforeEach(() => {
    webCryptoCalls = 0;
  });
  afterEach(() => {
    expect(webCryptoCalls > 0).toBe(viaWebCrypto);
  });

  it.each(VECTORS)('%s / %s / %i', async (secret, salt, iterations, expected) => {
    install();
    expect(await hash_credential(secret, salt, iterations)).toBe(expected);
  });

  it.each([
    ['blanks kept', ' 123456 '],
    ['precomposed é', 'café'],
    ['decomposed é', 'cafe\u0301'],
    ['empty', ''],
  ])('hashes the UTF-8 bytes as typed (%s)', async (_, secret) => {
    install();
    const salt = 'A1B2c3d4e5f60718293a4b5c6d7e8f90';
    const reference = pbkdf2Sync(Buffer.from(secret, 'utf8'), Buffer.from(salt, 'hex'), 3, 32, 'sha256');
    expect(await hash_credential(secret, salt, 3)).toBe(reference.toString('hex'));
  });

  it('sha256_hex: plain SHA-256 of UTF-8 text', async () => {
    install();
    expect(await sha256_hex('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
    expect(await sha256_hex('')).toBe('e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855');
    expect(await sha256_hex('é|€')).toBe(sha256_hex_sync('é|€'));
  });
});

// Once per implementation: the fallback takes about a second here.
describe.each(IMPLEMENTATIONS.slice(0, 2))('our own 600 000-iteration vector through %s', (_, subtle) => {
  it('is the default iteration count', async () => {
    installSubtleForTests(subtle);
    expect(await hash_credential(OWN_600K[0], OWN_600K[1])).toBe(OWN_600K[2]);
  }, 20_000);
});

// A page without WebCrypto once the rules core is loaded: the same digits from WebAssembly.
describe('hash_credential through the rules core', () => {
  beforeAll(async () => {
    await loadCore();
    install_fast_hasher(wasm_hasher);
    installSubtleForTests(null);
  });
  afterAll(() => install_fast_hasher(null));

  it.each(VECTORS)('%s / %s / %i', async (secret, salt, iterations, expected) => {
    installSubtleForTests(null);
    expect(await hash_credential(secret, salt, iterations)).toBe(expected);
  });

  it.each([' 123456 ', 'café', 'cafe\u0301', '', 'x'.repeat(100)])('hashes the UTF-8 bytes as typed (%j)', async (secret) => {
    installSubtleForTests(null);
    const salt = 'A1B2c3d4e5f60718293a4b5c6d7e8f90';
    const reference = pbkdf2Sync(Buffer.from(secret, 'utf8'), Buffer.from(salt, 'hex'), 3, 32, 'sha256');
    expect(await hash_credential(secret, salt, 3)).toBe(reference.toString('hex'));
  });

  it('gives our own 600 000-iteration vector', async () => {
    installSubtleForTests(null);
    expect(await hash_credential(OWN_600K[0], OWN_600K[1])).toBe(OWN_600K[2]);
  }, 20_000);
});

describe('hash_credential refusals', () => {
  it.each([
    ['a salt of odd length', '123456', 'abc', 1, 'Le sel du compte est illisible.'],
    ['a salt that is not hexadecimal', '123456', 'zz', 1, 'Le sel du compte est illisible.'],
    ['no iteration', '123456', 'ab', 0, "Le nombre d'itérations doit être un entier positif."],
  ])('%s', async (_, secret, salt, iterations, message) => {
    await expect(hash_credential(secret, salt, iterations)).rejects.toThrow(message);
  });
});

describe('random_hex', () => {
  it.each([[undefined, 32], [1, 2], [32, 64]])('%s bytes → %i lower-case digits', (n, length) => {
    const a = random_hex(n);
    expect(a).toMatch(new RegExp(`^[0-9a-f]{${length}}$`));
    if (length >= 32) expect(random_hex(n)).not.toBe(a);
  });
});
