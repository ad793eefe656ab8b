import { describe, expect, it } from 'vitest';
import { fit_title, is_phone, keyboard_open, layout_width, type TitleFit } from './phone';

describe('phone presentation', () => {
  it.each([
    [390, 844, false, true],
    [639, 800, false, true],
    [640, 800, false, false],
    [1280, 800, false, false],
    [900, 420, true, true], // phone held sideways
    [900, 420, false, false],
    [921, 420, true, false],
    [900, 501, true, false],
    [undefined, undefined, true, false],
    [0, 0, false, false],
  ])('%s × %s, coarse %s → %s', (width, height, coarsePointer, phone) => {
    expect(is_phone({ width, height, coarsePointer })).toBe(phone);
  });

  it.each([
    [639, 'etroit'],
    [640, 'moyen'],
    [1023, 'moyen'],
    [1024, 'large'],
    [undefined, 'large'],
  ] as const)('layout at %s px is %s', (width, layout) => {
    expect(layout_width(width)).toBe(layout);
  });
});

describe('header title fitting', () => {
  // A title whose width grows with size and spacing, in a box of `box` px.
  const measure = (chars: number, box: number) => (fit: TitleFit) =>
    chars * fit.sizePx * (0.55 + fit.spacingEm) > box;

  it('keeps the start size when the title fits', () => {
    expect(fit_title(() => false, 300)).toEqual({ sizePx: 16.5, spacingEm: 0 });
  });

  it('lowers the size first', () => {
    const fit = fit_title(measure(18, 140), 140);
    expect(fit?.spacingEm).toBe(0);
    expect(fit?.sizePx).toBeLessThan(16.5);
    expect(fit?.sizePx).toBeGreaterThanOrEqual(11.2);
  });

  it('then tightens the spacing, then lowers the size to 10 px at most', () => {
    const fit = fit_title(measure(18, 100), 100);
    expect(fit).toEqual({ sizePx: 10.6, spacingEm: -0.04 });
  });

  it('stops at 10 px and −0.04 em even if the title still overflows', () => {
    expect(fit_title(() => true, 60)).toEqual({ sizePx: 10, spacingEm: -0.04 });
  });

  it('leaves a box narrower than 40 px alone', () => {
    expect(fit_title(() => true, 39)).toBeNull();
  });
});

describe('on-screen keyboard', () => {
  const base = { width: 390, windowHeight: 844, viewportHeight: 844, focused: null };
  it.each([
    ['nothing focused', {}, false],
    ['viewport shrunk', { viewportHeight: 500 }, true],
    ['a text field', { focused: { tag: 'INPUT', type: 'text' } }, true],
    ['a PIN field', { focused: { tag: 'INPUT', type: 'password' } }, true],
    ['a list', { focused: { tag: 'SELECT' } }, true],
    ['a text area', { focused: { tag: 'TEXTAREA' } }, true],
    ['a check box', { focused: { tag: 'INPUT', type: 'checkbox' } }, false],
    ['a slider', { focused: { tag: 'INPUT', type: 'range' } }, false],
    ['a button', { focused: { tag: 'BUTTON' } }, false],
    ['a wide window', { width: 800, focused: { tag: 'INPUT', type: 'text' } }, false],
  ])('%s', (_, change, open) => {
    expect(keyboard_open({ ...base, ...change })).toBe(open);
  });
});
