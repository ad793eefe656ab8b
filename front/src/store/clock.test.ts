import { afterEach, describe, expect, it, vi } from 'vitest';
import { random_uuid, uuid_from_bytes } from './clock';

afterEach(() => vi.unstubAllGlobals());

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('random_uuid', () => {
  it('formats 16 bytes as a version 4 UUID', () => {
    expect(uuid_from_bytes(new Uint8Array(16).fill(0xff))).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff');
    expect(uuid_from_bytes(new Uint8Array(16))).toBe('00000000-0000-4000-8000-000000000000');
  });

  it('works without crypto.randomUUID, as on a page served over plain http', () => {
    const { getRandomValues } = globalThis.crypto;
    vi.stubGlobal('crypto', { getRandomValues: getRandomValues.bind(globalThis.crypto) });
    const a = random_uuid();
    expect(a).toMatch(UUID_V4);
    expect(random_uuid()).not.toBe(a);
  });
});
