// A stand-in for the desktop host inside Chromium, for the look of the team
// screen while sharing is on: it answers the team commands as the program
// does, with one connected phone. Installed before the page's own scripts.
export const FAKE_URL_BASE = 'http://192.168.1.23:47820';

export function installFakeTeamHost(urlBase: string): void {
  const now = Date.now();
  const sessions = [
    {
      token: 'a1b2c3d4e5'.repeat(6) + 'a1b2',
      compte_id: 'x',
      identifiant: 'awa',
      nom_complet: 'Awa Diallo',
      role: 'operateur',
      device_label: 'Tecno Spark 20 · Chrome',
      cree_le_ms: now,
      derniere_activite_ms: now,
      expire_le_ms: now + 86_400_000,
      revoquee: false,
    },
  ];
  let running = false;
  const status = () => ({
    actif: running,
    ip: running ? new URL(urlBase).hostname : '127.0.0.1',
    port: 47820,
    url_base: running ? urlBase : '',
    sessions: running ? sessions : [],
    revision: 1,
  });
  const answer = (commande: string, args: Record<string, unknown>): string | null => {
    switch (commande) {
      case 'etat_serveur_wifi':
        return JSON.stringify(status());
      case 'demarrer_serveur_wifi':
        running = true;
        return JSON.stringify(status());
      case 'arreter_serveur_wifi':
        running = false;
        return null;
      case 'maj_snapshot_wifi':
        return JSON.stringify({ ok: true, revision: 2 });
      case 'tirer_mutations_wifi':
        return JSON.stringify({ mutations: [], comptes_maj: null, invitations_maj: null, sessions, revision: 2 });
      case 'revoquer_session_wifi':
        sessions.splice(0, sessions.length, ...sessions.filter((s) => s.token !== args.token));
        return null;
      default:
        return null;
    }
  };
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      hote: {
        postMessage: (m: { commande: string; arguments: Record<string, unknown> }) =>
          Promise.resolve(answer(m.commande, m.arguments)),
      },
    },
  };
}
