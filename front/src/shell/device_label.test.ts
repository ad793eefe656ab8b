import { createHash } from 'node:crypto';
import { afterEach, describe, expect, it } from 'vitest';
import { installHostForTests } from '../host';
import { device_label, device_label_of } from './device_label';
import { memoryStore } from './prefs';

afterEach(() => installHostForTests(undefined));

function expected(source: string): string {
  const digest = createHash('sha256').update(`${source}|com.veldor.solvane`, 'utf8').digest('hex');
  return `SLV-${digest.slice(0, 8).toUpperCase()}`;
}

describe('device label', () => {
  it('is SLV- and the first 8 digits of the SHA-256, in capitals', async () => {
    await expect(device_label_of('4c4c4544-0042-3510')).resolves.toBe(expected('4c4c4544-0042-3510'));
    await expect(device_label_of('Poste é')).resolves.toMatch(/^SLV-[0-9A-F]{8}$/);
  });

  it.each([
    ['the host identifier, trimmed', '  machine-42 \n', 'machine-42'],
    ['the preference when the host has only its fallback', 'POSTE-LOCAL-FALLBACK', 'APP-kept'],
    ['the preference when the host answers nothing', '  ', 'APP-kept'],
  ])('uses %s', async (_, answer, source) => {
    installHostForTests({ postMessage: () => Promise.resolve(answer) });
    const prefs = memoryStore({ 'veldor-device-id': 'APP-kept' });
    await expect(device_label(prefs)).resolves.toBe(expected(source));
  });

  it('uses the preference when the host refuses', async () => {
    installHostForTests({ postMessage: () => Promise.reject(new Error('Commande inconnue.')) });
    const prefs = memoryStore({ 'veldor-device-id': 'APP-kept' });
    await expect(device_label(prefs)).resolves.toBe(expected('APP-kept'));
  });

  it('creates the preference once, without a host, and keeps the label stable', async () => {
    installHostForTests(null);
    const prefs = memoryStore();
    const first = await device_label(prefs);
    const kept = prefs.getItem('veldor-device-id');
    expect(kept).toMatch(/^APP-[0-9a-f-]{36}$/);
    await expect(device_label(prefs)).resolves.toBe(first);
    expect(first).toBe(expected(kept ?? ''));
  });
});
