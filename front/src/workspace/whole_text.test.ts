import { describe, expect, it } from 'vitest';
import { glued, is_whole_text } from './whole_text';

describe('texts kept on one line', () => {
  it.each([
    ['13/12/2026', true],
    ['2026-12-13 14:22:01', true],
    ['COT-2026-0869', true],
    ['PAR-A1-008', true],
    ['SLV-E289D9AD', true],
    ['15 000 FCFA', true],
    ['1\u202f250\u202f000 FCFA', true],
    ['-2 500', true],
    ['3 habitants', false],
    ['+242 06 111 22 33', true],
    ['Bloc A · Carrefour Principal', false],
    ['Chef de ménage / Commerce', false],
    ['Rue-des-Manguiers', false],
    ['', false],
  ])('%s → %s', (text, whole) => {
    expect(is_whole_text(text)).toBe(whole);
  });

  it('glues the spaces of a whole text only', () => {
    expect(glued('15 000 FCFA')).toBe('15\u00a0000\u00a0FCFA');
    expect(glued('Bloc A')).toBe('Bloc A');
  });
});
