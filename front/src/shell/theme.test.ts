import { describe, expect, it } from 'vitest';
import { memoryStore } from './prefs';
import { read_theme, save_theme } from './theme';

describe('theme preference', () => {
  it.each([
    ['nothing stored', {}, undefined, 'clair'],
    ['the device choice', { 'veldor-theme': 'sombre' }, 'u1', 'sombre'],
    ['the device choice over the account', { 'veldor-theme': 'clair', 'veldor-theme-u1': 'sombre' }, 'u1', 'clair'],
    ['the account when the device has none', { 'veldor-theme-u1': 'sombre' }, 'u1', 'sombre'],
    ['another account is not read', { 'veldor-theme-u2': 'sombre' }, 'u1', 'clair'],
    ['an invalid device value', { 'veldor-theme': 'dark', 'veldor-theme-u1': 'sombre' }, 'u1', 'sombre'],
    ['invalid everywhere', { 'veldor-theme': 'SOMBRE', 'veldor-theme-u1': '' }, 'u1', 'clair'],
  ] as const)('reads %s', (_, stored, account, theme) => {
    expect(read_theme(account, memoryStore({ ...stored }))).toBe(theme);
  });

  it('reads light when the storage throws', () => {
    const broken = {
      getItem: (): string | null => {
        throw new Error('SecurityError');
      },
      setItem: () => undefined,
      removeItem: () => undefined,
    };
    expect(read_theme('u1', broken)).toBe('clair');
    expect(() => save_theme('sombre', 'u1', broken)).not.toThrow();
  });

  it('saves for the device and for the account', () => {
    const prefs = memoryStore();
    save_theme('sombre', 'u1', prefs);
    save_theme('clair', undefined, prefs);
    expect(prefs.entries()).toEqual({ 'veldor-theme': 'clair', 'veldor-theme-u1': 'sombre' });
  });

  it('shows at the next start the theme the last account chose, whoever signs in', () => {
    const prefs = memoryStore();
    save_theme('sombre', 'u1', prefs);
    expect(read_theme('u2', prefs)).toBe('sombre');
  });
});
