import { describe, expect, it } from 'vitest';
import { filter_notes, RELEASE_NOTES } from './release_notes';

describe('release notes', () => {
  it('start with the running version', () => {
    expect(RELEASE_NOTES[0]?.version).toBe('2.1.0');
  });

  it.each([
    ['Tout', 5],
    ['Nouveautés', 3],
    ['Améliorations', 1],
    ['Corrections', 1],
  ] as const)('"%s" keeps one version block with %i change(s)', (filter, n) => {
    const shown = filter_notes(RELEASE_NOTES, filter);
    expect(shown).toHaveLength(1);
    expect(shown[0]?.changements).toHaveLength(n);
    expect(shown[0]?.changements.every((c) => filter === 'Tout' || c.categorie === filter)).toBe(true);
  });

  it('leaves out a version without changes of the chosen kind', () => {
    const older = { version: '2.0.0', date: '01/06/2026', resume: 'r', changements: [{ categorie: 'Corrections' as const, texte: 't' }] };
    expect(filter_notes([...RELEASE_NOTES, older], 'Améliorations').map((n) => n.version)).toEqual(['2.1.0']);
  });
});
