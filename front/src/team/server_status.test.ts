// The server's status as the desktop reads it: what the server could not
// write or read back of its state file reaches the team screen.
import { describe, expect, it } from 'vitest';
import { initial_status, read_status } from './server_status';
import * as T from './texts';

describe('read_status', () => {
  it('keeps what the server says of its state file, and drops it once the server no longer says it', () => {
    const troubled = read_status(
      JSON.stringify({
        actif: true,
        erreur_ecriture: "Écriture impossible du fichier d'état Wi-Fi : /données/wifi_state.json",
        fichier_etat_ecarte: '/données/wifi_state.json.illisible-2026-12-14T10-00-00.000Z',
        sections_etat_ecartees: ['sessions', 42, 'mutations_en_attente'],
      }),
    );
    expect(troubled).toMatchObject({
      actif: true,
      erreur_ecriture: "Écriture impossible du fichier d'état Wi-Fi : /données/wifi_state.json",
      sections_etat_ecartees: ['sessions', 'mutations_en_attente'],
    });
    expect(read_status(JSON.stringify({ actif: true }), troubled)).toEqual({ ...initial_status(), actif: true });
  });

  it.each([
    [[], "Le fichier d'état du serveur Wi-Fi local était illisible : il a été mis de côté (/f.illisible)."],
    [
      ['sessions', 'revision'],
      "Le fichier d'état du serveur Wi-Fi local était illisible : il a été mis de côté (/f.illisible) et ces parties n'ont pas pu être reprises : sessions, revision.",
    ],
  ])('words a set-aside state file with the lost parts %j', (sections, text) => {
    expect(T.STATE_SET_ASIDE('/f.illisible', sections)).toBe(text);
  });
});
