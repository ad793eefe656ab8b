import { afterEach, describe, expect, it } from 'vitest';
import { add_conflicts, clear_conflicts, conflict_queue, type ConflictEntry } from './conflict_queue';
import { resolve_conflict, ResolutionRefused, set_wifi_conflict_resolver } from './resolve_conflict';

const ENTRY: ConflictEntry = {
  table: 'cotisations_caisse_quartier',
  id: 'r1',
  local: { id: 'r1', objet: 'mine', version_enregistrement: 1 },
  distant: { id: 'r1', objet: 'bureau', version_enregistrement: 2 },
  source: 'wifi',
};

afterEach(() => {
  set_wifi_conflict_resolver(null);
  clear_conflicts();
});

describe('a Wi-Fi conflict resolved through the team server', () => {
  it('a refused choice leaves the conflict at the head of the queue, with the reason', async () => {
    set_wifi_conflict_resolver(() => Promise.reject(new ResolutionRefused('Rôle Lecteur : accès strictement en lecture seule.')));
    add_conflicts([ENTRY]);
    await expect(resolve_conflict(ENTRY, 'local', 'awa')).rejects.toThrow('Rôle Lecteur : accès strictement en lecture seule.');
    expect(conflict_queue()).toEqual([ENTRY]);
  });

  it('an accepted choice takes it off the queue', async () => {
    set_wifi_conflict_resolver(() => Promise.resolve('Conflit résolu sur r1 (version locale conservée).'));
    add_conflicts([ENTRY]);
    await expect(resolve_conflict(ENTRY, 'local', 'awa')).resolves.toBe('Conflit résolu sur r1 (version locale conservée).');
    expect(conflict_queue()).toEqual([]);
  });
});
