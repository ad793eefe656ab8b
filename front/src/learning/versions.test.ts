import { beforeAll, describe, expect, it } from 'vitest';
import { application_slug, compare_versions, loadCore } from '../core';

beforeAll(() => loadCore());

describe('version comparison', () => {
  it.each([
    ['2.1.10', '2.1.9', 1],
    ['v2.0.9', '2.1.0', -1],
    ['2.1.0', '2.1.0', 0],
    ['V2.2', '2.2.0', 0],
    ['10rc', '9.9.9', 1],
    ['2.1.10rc', '2.1.10', 0],
    ['', '0.0.0', 0],
    ['rc', '0.0.1', -1],
    ['2.1.0.7', '2.1.0', 0],
  ] as const)('%s against %s gives %i', (a, b, order) => {
    expect(compare_versions(a, b)).toBe(order);
    expect(compare_versions(b, a)).toBe(-order || 0);
  });

  it('names the application "solvane" on the update service', () => {
    expect(application_slug('com.veldor.solvane')).toBe('solvane');
  });
});
