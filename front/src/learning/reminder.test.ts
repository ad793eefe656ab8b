import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { memoryStore, type KeyValueStore } from '../shell/prefs';
import { acknowledge_post_update, post_update_card_version } from './post_update';
import { REMINDER_AFTER_MS, update_reminder_due } from './reminder';

beforeAll(() => loadCore());

const T0 = Date.UTC(2026, 11, 1, 8);
const HOUR = 3_600_000;

describe('update reminder', () => {
  it('stays away for 720 hours after the first start on a device', () => {
    const prefs = memoryStore();
    expect(update_reminder_due(prefs, T0)).toBe(false);
    expect(prefs.getItem('veldor-update-anchor-init-ms')).toBe(String(T0));
    expect(update_reminder_due(prefs, T0 + 720 * HOUR)).toBe(false);
    expect(update_reminder_due(prefs, T0 + 720 * HOUR + 1)).toBe(true);
    // The anchor is set once.
    expect(prefs.getItem('veldor-update-anchor-init-ms')).toBe(String(T0));
  });

  it('counts from the last check once there is one, which resets the 720 hours', () => {
    const prefs = memoryStore({ 'veldor-update-anchor-init-ms': String(T0) });
    expect(update_reminder_due(prefs, T0 + 800 * HOUR)).toBe(true);
    prefs.setItem('veldor-last-update-check-ms', String(T0 + 800 * HOUR));
    expect(update_reminder_due(prefs, T0 + 801 * HOUR)).toBe(false);
    expect(update_reminder_due(prefs, T0 + 800 * HOUR + REMINDER_AFTER_MS + 1)).toBe(true);
  });

  it.each([['abc'], ['0'], ['-5'], ['']])('falls back to the anchor when the last check reads %j', (stored) => {
    const prefs = memoryStore({ 'veldor-last-update-check-ms': stored, 'veldor-update-anchor-init-ms': String(T0) });
    expect(update_reminder_due(prefs, T0 + 721 * HOUR)).toBe(true);
    expect(update_reminder_due(prefs, T0 + HOUR)).toBe(false);
  });

  it('is not due when the preferences cannot be read', () => {
    const broken: KeyValueStore = {
      getItem: () => {
        throw new Error('stockage refusé');
      },
      setItem: () => undefined,
      removeItem: () => undefined,
    };
    expect(update_reminder_due(broken, T0 + 9999 * HOUR)).toBe(false);
  });
});

describe('post-update card', () => {
  it('shows 2.2.0 at every start after an upgrade from 2.1.0, until acknowledged', () => {
    const prefs = memoryStore({ 'veldor-last-seen-app-version': '2.1.0' });
    expect(post_update_card_version(prefs, '2.2.0')).toBe('2.2.0');
    expect(prefs.entries()).toEqual({
      'veldor-last-seen-app-version': '2.2.0',
      'veldor-post-update-welcome-version': '2.2.0',
    });
    expect(post_update_card_version(prefs, '2.2.0')).toBe('2.2.0');
    acknowledge_post_update(prefs, '2.2.0');
    expect(prefs.entries()).toEqual({ 'veldor-last-seen-app-version': '2.2.0' });
    expect(post_update_card_version(prefs, '2.2.0')).toBeNull();
  });

  it.each([
    ['a first start on a new device', {}],
    ['the same version', { 'veldor-last-seen-app-version': '2.1.0' }],
    ['an older version started after a newer one', { 'veldor-last-seen-app-version': '2.3.0' }],
  ])('shows nothing on %s and remembers the running version', (_, stored: Record<string, string>) => {
    const prefs = memoryStore(stored);
    expect(post_update_card_version(prefs, '2.1.0')).toBeNull();
    expect(prefs.entries()).toEqual({ 'veldor-last-seen-app-version': '2.1.0' });
  });
});
