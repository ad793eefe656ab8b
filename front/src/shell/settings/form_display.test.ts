import { describe, expect, it } from 'vitest';
import { memoryStore } from '../prefs';
import { apply_form_display, read_form_display } from './form_display';

const DESKTOP = 'veldor-form-affichage';
const PHONE = 'veldor-form-affichage-android';

describe('read_form_display', () => {
  it.each([
    // presentation, stored under the general key, read
    ['desktop', undefined, [44, 8]],
    ['phone', undefined, [40, 2]],
    ['desktop', '{"hauteurChampPx":48,"espacementLibellePx":6}', [48, 6]],
    ['desktop', '{"hauteurChampPx":80,"espacementLibellePx":0}', [56, 8]],
    ['desktop', '{"hauteurChampPx":12,"espacementLibellePx":30}', [40, 16]],
    ['phone', '{"hauteurChampPx":"48","espacementLibellePx":null}', [40, 2]],
    ['desktop', '{"espacementLibellePx":4}', [44, 4]],
    ['desktop', 'pas du json', [44, 8]],
    ['desktop', '[48, 6]', [44, 8]],
    ['phone', '{"hauteurChampPx":48,"espacementLibellePx":6}', [48, 6]],
    ['phone', '{"hauteurChampPx":44,"espacementLibellePx":8}', [40, 2]],
    ['phone', '{"hauteurChampPx":44,"espacementLibellePx":8,"personnaliseParUtilisateur":true}', [44, 8]],
  ] as const)('%s, stored %s → %j', (mode, stored, [h, g]) => {
    const phone = mode === 'phone';
    const prefs = memoryStore(stored === undefined ? {} : { [phone ? PHONE : DESKTOP]: stored });
    expect(read_form_display(undefined, { phone, prefs })).toEqual({
      hauteurChampPx: h,
      espacementLibellePx: g,
    });
  });

  it('prefers the account key, then the general key', () => {
    const prefs = memoryStore({
      [DESKTOP]: '{"hauteurChampPx":50,"espacementLibellePx":10}',
      [`${DESKTOP}-u1`]: '{"hauteurChampPx":42,"espacementLibellePx":3}',
    });
    expect(read_form_display('u1', { phone: false, prefs }).hauteurChampPx).toBe(42);
    expect(read_form_display('u2', { phone: false, prefs }).hauteurChampPx).toBe(50);
    expect(read_form_display(undefined, { phone: false, prefs }).hauteurChampPx).toBe(50);
    // An unreadable account key gives the presentation's defaults, not the device's values.
    prefs.setItem(`${DESKTOP}-u1`, '{abîmé');
    expect(read_form_display('u1', { phone: false, prefs })).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it('writes the compacted phone values back under both keys', () => {
    const prefs = memoryStore({ [PHONE]: '{"hauteurChampPx":44,"espacementLibellePx":8}' });
    read_form_display('u1', { phone: true, prefs });
    const written = { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };
    expect(JSON.parse(prefs.getItem(PHONE) ?? '')).toEqual(written);
    expect(JSON.parse(prefs.getItem(`${PHONE}-u1`) ?? '')).toEqual(written);
  });

  it('falls back to the defaults when the storage itself fails', () => {
    const broken = {
      getItem: () => {
        throw new Error('SecurityError');
      },
      setItem: () => undefined,
      removeItem: () => undefined,
    };
    expect(read_form_display('u1', { phone: true, prefs: broken })).toEqual({
      hauteurChampPx: 40,
      espacementLibellePx: 2,
    });
  });
});

describe('apply_form_display', () => {
  it('holds the values in range, applies them and stores them per presentation and account', () => {
    const prefs = memoryStore();
    const style: Record<string, string> = {};
    const root = { style: { setProperty: (name: string, value: string) => void (style[name] = value) } };
    const applied = apply_form_display({ hauteurChampPx: 70, espacementLibellePx: 1 }, 'u1', {
      phone: true,
      prefs,
      root,
    });
    expect(applied).toEqual({ hauteurChampPx: 56, espacementLibellePx: 2 });
    expect(style).toEqual({ '--champ-hauteur': '56px', '--libelle-ecart': '2px' });
    const stored = { hauteurChampPx: 56, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };
    expect(prefs.entries()).toEqual({
      [PHONE]: JSON.stringify(stored),
      [`${PHONE}-u1`]: JSON.stringify(stored),
    });
  });

  it('keeps the personalised flag already stored', () => {
    const prefs = memoryStore({ [DESKTOP]: '{"personnaliseParUtilisateur":true}' });
    apply_form_display({ hauteurChampPx: 48, espacementLibellePx: 6 }, undefined, { phone: false, prefs });
    expect(JSON.parse(prefs.getItem(DESKTOP) ?? '').personnaliseParUtilisateur).toBe(true);
    expect(read_form_display(undefined, { phone: false, prefs })).toEqual({
      hauteurChampPx: 48,
      espacementLibellePx: 6,
    });
  });
});
