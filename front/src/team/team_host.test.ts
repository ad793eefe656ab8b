// Team hosting against a fake host and the real store (fake-indexeddb).
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { create_owner, list_accounts, type Account, type Structure } from '../accounts/account_store';
import { read_invitations, replace_invitations } from '../accounts/invitations';
import { loadCore, type Invitation } from '../core';
import { installHostForTests, type HostMessage } from '../host';
import { raw_db, fresh_store, journal_rows, restore_seams, T0 } from '../store/testing';
import { list_records, save_record } from '../store/records';
import type { ConflictEntry } from '../exchange/conflict_queue';
import { PENDING_KEY, SET_ASIDE_KEY } from './handover';
import { TeamHost } from './team_host';

// A store write that fails for one record, as a full disk would.
const failing = vi.hoisted(() => ({ id: '' }));
vi.mock('../store/records', async (importOriginal) => {
  const real = await importOriginal<typeof import('../store/records')>();
  const { StoreError } = await import('../store/errors');
  return {
    ...real,
    save_record: (...args: Parameters<typeof real.save_record>) =>
      args[1].id === failing.id ? Promise.reject(new StoreError('quota')) : real.save_record(...args),
  };
});

const TABLE = 'menages_adherents_quartier';
const URL_BASE = 'http://192.168.1.20:47821';
const STATUS = { actif: true, ip: '192.168.1.20', port: 47821, url_base: URL_BASE, sessions: [], revision: 3 };

// The server's side as the host commands show it: changes stay queued until acknowledged.
interface FakeHost {
  sent: HostMessage[];
  queue: Record<string, unknown>[];
  /** Accounts, invitations and sessions the next pulls report, in order. */
  lists: { comptes_maj?: unknown; invitations_maj?: unknown; sessions?: unknown; revision?: number }[];
  /** A pull answer that replaces the next one whole. */
  raw: unknown[];
  fail: Record<string, string>;
}

let host: FakeHost;
let team: TeamHost;
let changed: number;
let conflicts: ConflictEntry[];

function install(): void {
  host = { sent: [], queue: [], lists: [], raw: [], fail: {} };
  installHostForTests({
    postMessage: async (message) => {
      host.sent.push(message);
      const failure = host.fail[message.commande];
      if (failure !== undefined) throw new Error(failure);
      switch (message.commande) {
        case 'demarrer_serveur_wifi':
        case 'etat_serveur_wifi':
          return JSON.stringify(STATUS);
        case 'tirer_mutations_wifi': {
          if (host.raw.length > 0) return JSON.stringify(host.raw.shift());
          return JSON.stringify({ mutations: [...host.queue], comptes_maj: null, invitations_maj: null, ...host.lists.shift() });
        }
        case 'acquitter_mutations_wifi': {
          const acked = new Set(message.arguments.opUuids as string[]);
          host.queue = host.queue.filter((m) => !acked.has(m.op_uuid as string));
          return JSON.stringify({ ok: true, restantes: host.queue.length });
        }
        case 'maj_snapshot_wifi':
          return JSON.stringify({ ok: true, revision: 4 });
        default:
          return null;
      }
    },
  });
}

function new_team(): TeamHost {
  return new TeamHost({
    signedIn: () => 'Président',
    structure: () => ({ nomOrganisme: 'En mémoire' }) as Structure,
    onDataChanged: () => void changed++,
    addConflicts: (entries) => void conflicts.push(...entries),
  });
}

const commands = () => host.sent.map((m) => m.commande);
const acknowledged = () =>
  host.sent.filter((m) => m.commande === 'acquitter_mutations_wifi').flatMap((m) => m.arguments.opUuids as string[]);
const snapshots = () =>
  host.sent.filter((m) => m.commande !== 'tirer_mutations_wifi' && typeof m.arguments.snapshotJson === 'string')
    .map((m) => JSON.parse(m.arguments.snapshotJson as string) as Record<string, unknown>);
const journal = async () => (await journal_rows()).slice(1).map((e) => `${e.utilisateur} ${e.action} ${e.cible} ${e.details}`);

function upsert(id: string, utilisateur = 'awa', table = TABLE) {
  return { op_uuid: `op-${id}`, type: 'upsert', table, record: { id, num_parcelle: `PAR-${id}`, version_enregistrement: 1 }, utilisateur };
}

beforeAll(() => loadCore());
beforeEach(async () => {
  await fresh_store();
  failing.id = '';
  changed = 0;
  conflicts = [];
  install();
  await create_owner('Président', '999999', { nomOrganisme: 'Bloc B', signataireNom: 'Hilaire' } as Structure);
  team = new_team();
});
afterEach(() => {
  installHostForTests(undefined);
  restore_seams();
});

async function started(): Promise<void> {
  await team.toggle_server();
  // Starting takes in what the server kept: that first pull ends here.
  await team.pull_and_apply();
  host.sent = [];
}

describe('toggle_server', () => {
  it('shows the native-only message in a plain browser', async () => {
    installHostForTests(null);
    await team.toggle_server();
    expect(team.get().message?.text).toBe(
      "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.",
    );
    expect(team.get().status.actif).toBe(false);
  });

  it("starts on the host's sharing port with a snapshot, relinks the shown invitation, then stops", async () => {
    const shown = { code: '000042', lien_local: 'solvane://app/rejoindre-equipe?invite=000042' } as Invitation;
    team.show(shown);
    await team.toggle_server();
    const start = host.sent[0];
    expect(start?.commande).toBe('demarrer_serveur_wifi');
    expect(start?.arguments.port).toBe(0);
    expect(team.get().status).toEqual(STATUS);
    expect(team.get().shown?.lien_local).toBe(`${URL_BASE}/rejoindre-equipe?invite=000042`);
    expect(team.get().message?.text).toBe(
      `Partage Wi-Fi local actif sur ${URL_BASE}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    );
    expect(team.base_address()).toBe(URL_BASE);

    await team.toggle_server();
    expect(commands().filter((c) => c.endsWith('serveur_wifi'))).toEqual(['demarrer_serveur_wifi', 'arreter_serveur_wifi']);
    expect(team.get().status).toMatchObject({ actif: false, url_base: '', port: 47820, sessions: [] });
    expect(team.get().message?.text).toBe('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
    expect(await journal()).toEqual([
      `Président DEMARRAGE_WIFI_LOCAL ${URL_BASE} actif`,
      'Président ARRET_WIFI_LOCAL serveur_lan arrete',
    ]);
  });

  it('reports a start failure and stays stopped', async () => {
    host.fail.demarrer_serveur_wifi = "Impossible d'ouvrir le port Wi-Fi local : adresse déjà utilisée";
    await team.toggle_server();
    expect(team.get().status.actif).toBe(false);
    expect(team.get().message).toEqual({
      text: "Impossible de basculer le serveur Wi-Fi local : Impossible d'ouvrir le port Wi-Fi local : adresse déjà utilisée",
      error: true,
    });
  });
});

describe('publish_snapshot', () => {
  it('sends every key, training records left out, invitations with their expiry in ms', async () => {
    await save_record(TABLE, { id: 'r1', num_parcelle: 'PAR-1' }, 'Président');
    await save_record(TABLE, { id: 'f1', num_parcelle: 'FORMATION' }, 'Président', true);
    await replace_invitations([{ code: '000042', expire_le: new Date(T0).toISOString() } as Invitation]);
    await started();
    await team.publish_snapshot();
    const [snapshot] = snapshots();
    expect(Object.keys(snapshot ?? {})).toEqual([
      'app_nom', 'app_version', 'identifiant_paquet', 'structure', 'comptes', 'invitations', 'tables', 'tombstones',
    ]);
    expect(snapshot).toMatchObject({
      app_nom: 'VELDOR Solvane Pro',
      app_version: '2.1.0',
      identifiant_paquet: 'com.veldor.solvane',
      structure: { nomOrganisme: 'Bloc B' },
      invitations: [{ code: '000042', expire_le_ms: T0 }],
      tombstones: [],
    });
    const tables = snapshot?.tables as Record<string, { id: string }[]>;
    expect(Object.keys(tables)).toHaveLength(5);
    expect(tables[TABLE]?.map((r) => r.id)).toEqual(['r1']);
    expect((snapshot?.comptes as Account[]).map((a) => a.identifiant)).toEqual(['Président']);
  });
});

describe('pull_and_apply', () => {
  it('writes upserts and deletes with the collaborator as author, acknowledges each, then republishes', async () => {
    await save_record(TABLE, { id: 'gone', num_parcelle: 'PAR-0' }, 'Président');
    await started();
    host.queue.push(
      upsert('a'),
      upsert('b', ''),
      upsert('x', 'awa', 'comptes'),
      { op_uuid: 'op-d', type: 'delete', table: TABLE, id: 'gone', utilisateur: 'odile' },
      { op_uuid: 'op-?', type: 'renommer', table: TABLE, id: 'a', utilisateur: 'awa' },
    );
    host.lists.push({ sessions: [{ token: 't'.repeat(64), identifiant: 'awa', device_label: 'Téléphone' }], revision: 9 });
    expect(await team.pull_and_apply()).toBe(true);
    const rows = await list_records(TABLE);
    expect(rows.map((r) => [r.id, r.op_uuid]).sort()).toEqual([['a', 'op-a'], ['b', 'op-b']]);
    expect((await journal()).slice(2)).toEqual([
      `awa CREATION ${TABLE}:a version=1`,
      `collab_wifi CREATION ${TABLE}:b version=1`,
      `odile SUPPRESSION_GROUPEE ${TABLE} nb=1`,
    ]);
    expect(changed).toBe(1);
    expect(team.get().status).toMatchObject({ revision: 9, sessions: [{ identifiant: 'awa', device_label: 'Téléphone' }] });
    // Skipped changes are acknowledged too: they would come back for ever otherwise.
    expect(acknowledged()).toEqual(['op-a', 'op-b', 'op-x', 'op-d', 'op-?']);
    expect(host.queue).toEqual([]);
    expect(commands().at(-1)).toBe('maj_snapshot_wifi');
    expect((snapshots()[0]?.tables as Record<string, unknown[]>)[TABLE]).toHaveLength(2);
  });

  it('takes each change once when the server hands it over again (an acknowledgement lost, a restart)', async () => {
    await started();
    host.queue.push(upsert('a'), { op_uuid: 'op-d', type: 'delete', table: TABLE, id: 'a', utilisateur: 'odile' });
    host.fail.acquitter_mutations_wifi = "Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json";
    expect(await team.pull_and_apply()).toBe(false);
    expect(team.get().problem).toBe(
      "Les modifications des collaborateurs n'ont pas pu être récupérées : Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json",
    );
    delete host.fail.acquitter_mutations_wifi;
    // The program starts again and the server hands over the same two changes.
    team = new_team();
    await started();
    await team.pull_and_apply();
    expect(await team.pull_and_apply()).toBe(true);
    expect(host.queue).toEqual([]);
    expect(await list_records(TABLE)).toEqual([]);
    expect((await journal()).filter((l) => l.startsWith('awa ') || l.startsWith('odile '))).toEqual([
      `awa CREATION ${TABLE}:a version=1`,
      `odile SUPPRESSION_GROUPEE ${TABLE} nb=1`,
    ]);
    expect(team.get().problem).toBeNull();
  });

  it('keeps what the store refuses on the server, in order, and shows why', async () => {
    await started();
    failing.id = 'b';
    host.queue.push(upsert('a'), upsert('b'), upsert('c'));
    expect(await team.pull_and_apply()).toBe(false);
    expect((await list_records(TABLE)).map((r) => r.id)).toEqual(['a']);
    expect(host.queue.map((m) => m.op_uuid)).toEqual(['op-b', 'op-c']);
    expect(team.get().problem).toBe(
      "Les modifications des collaborateurs n'ont pas pu être enregistrées sur cet appareil : L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.",
    );
    failing.id = '';
    expect(await team.pull_and_apply()).toBe(true);
    expect((await list_records(TABLE)).map((r) => r.id).sort()).toEqual(['a', 'b', 'c']);
    expect(team.get().problem).toBeNull();
  });

  it('sets aside a change the store refuses every time, takes the rest, and retries it on demand', async () => {
    await started();
    failing.id = 'b';
    host.queue.push(upsert('a'), upsert('b'), upsert('c'));
    await team.pull_and_apply();
    await team.pull_and_apply();
    expect(await team.pull_and_apply()).toBe(true);
    expect((await list_records(TABLE)).map((r) => r.id).sort()).toEqual(['a', 'c']);
    expect(host.queue).toEqual([]);
    const [aside] = team.get().setAside;
    expect(aside).toMatchObject({ change: { op_uuid: 'op-b' }, conflit: false });
    expect(aside?.raison).toBe("L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.");

    // Still refused: kept, with its reason.
    await team.retry_set_aside(aside!);
    expect(team.get().setAside).toHaveLength(1);
    expect(team.get().message?.error).toBe(true);
    failing.id = '';
    await team.retry_set_aside(team.get().setAside[0]!);
    expect(team.get().setAside).toEqual([]);
    expect(((await (await raw_db()).get('meta', SET_ASIDE_KEY)) as { valeur: unknown[] }).valeur).toEqual([]);
    expect((await list_records(TABLE)).map((r) => r.id).sort()).toEqual(['a', 'b', 'c']);
    expect(team.get().message?.text).toBe('Modification du collaborateur enregistrée dans les registres.');
  });

  it('opens a conflict instead of writing over a record changed here since the phone read it', async () => {
    await save_record(TABLE, { id: 'r', num_parcelle: 'bureau' }, 'Président');
    const [v1] = await list_records(TABLE);
    await save_record(TABLE, { id: 'r', num_parcelle: 'bureau v2' }, 'Président');
    await started();
    const fromPhone = { id: 'r', num_parcelle: 'telephone', version_enregistrement: 2 };
    host.queue.push(
      { op_uuid: 'op-p', type: 'upsert', table: TABLE, record: fromPhone, base_version: 1, base_op_uuid: v1!.op_uuid, utilisateur: 'awa' },
      { op_uuid: 'op-v', type: 'upsert', table: TABLE, record: { id: 'w', num_parcelle: 'neuf' }, base_version: 0, utilisateur: 'awa' },
    );
    expect(await team.pull_and_apply()).toBe(true);
    const stored = (await list_records(TABLE)).find((r) => r.id === 'r');
    expect(stored).toMatchObject({ num_parcelle: 'bureau v2', version_enregistrement: 2 });
    expect(conflicts).toEqual([{ table: TABLE, id: 'r', local: stored, distant: fromPhone, source: 'wifi' }]);
    expect(team.get().setAside).toMatchObject([{ change: { op_uuid: 'op-p' }, conflit: true, raison: 'Conflit de version : cette fiche a été modifiée ailleurs.' }]);
    expect((await list_records(TABLE)).map((r) => r.id).sort()).toEqual(['r', 'w']);

    // Retried, it opens the conflict again; settled in the conflict window, it is done with.
    await team.retry_set_aside(team.get().setAside[0]!);
    expect(conflicts).toHaveLength(2);
    await team.conflict_resolved(conflicts[0]!);
    expect(team.get().setAside).toEqual([]);
  });

  it('applies a version-based change when the server does not name the operation it started from', async () => {
    await save_record(TABLE, { id: 'r', num_parcelle: 'bureau' }, 'Président');
    await started();
    host.queue.push({ op_uuid: 'op-p', type: 'upsert', table: TABLE, record: { id: 'r', num_parcelle: 'telephone' }, base_version: 1, utilisateur: 'awa' });
    await team.pull_and_apply();
    expect(conflicts).toEqual([]);
    expect((await list_records(TABLE))[0]).toMatchObject({ num_parcelle: 'telephone', version_enregistrement: 2, op_uuid: 'op-p' });
  });

  it('applies first what an earlier version of this device kept without applying', async () => {
    await (await raw_db()).put('meta', { cle: PENDING_KEY, valeur: [upsert('old')] });
    await started();
    host.queue.push(upsert('new'));
    await team.pull_and_apply();
    expect((await journal()).filter((l) => l.includes(' CREATION ')).map((l) => l.split(' ')[2])).toEqual([`${TABLE}:old`, `${TABLE}:new`]);
    expect(((await (await raw_db()).get('meta', PENDING_KEY)) as { valeur: unknown[] }).valeur).toEqual([]);
  });

  it("merges the server's accounts and invitations: new credentials come in, the owner's decisions stay", async () => {
    await started();
    const [owner] = await list_accounts();
    const awa = { ...owner!, id: 'c1', identifiant: 'awa', role: 'operateur', premier_acces: true, actif: true, sel_hex: 'old', pin_hash_hex: 'old' };
    await (await raw_db()).put('comptes', awa);
    await replace_invitations([{ code: '000042', statut: 'active' } as Invitation]);
    // The owner revokes awa and makes a new invitation while the phone's first access is on its way.
    await (await raw_db()).put('comptes', { ...awa, actif: false });
    const fresh = { code: '000077', statut: 'active' } as Invitation;
    await replace_invitations([fresh, { code: '000042', statut: 'active' } as Invitation]);
    const fromServer = { ...awa, actif: true, premier_acces: false, sel_hex: 'new', pin_hash_hex: 'new' };
    host.lists.push({ comptes_maj: [owner, fromServer], invitations_maj: [{ code: '000042', statut: 'consommee' }] });
    await team.pull_and_apply();
    expect((await list_accounts()).find((a) => a.id === 'c1')).toMatchObject({ actif: false, premier_acces: false, sel_hex: 'new', pin_hash_hex: 'new' });
    expect(team.get().accountsVersion).toBe(1);
    expect(await read_invitations()).toEqual([fresh, { code: '000042', statut: 'consommee' }]);
    expect(snapshots().at(-1)?.comptes).toContainEqual(expect.objectContaining({ id: 'c1', actif: false, sel_hex: 'new' }));
  });

  it('never overlaps: a trigger during a pull shares it', async () => {
    await started();
    host.queue.push(upsert('a'));
    await Promise.all([team.pull_and_apply(), team.pull_and_apply(), team.changed()]);
    expect(commands().filter((c) => c === 'tirer_mutations_wifi')).toHaveLength(1);
    expect(await list_records(TABLE)).toHaveLength(1);
  });

  it('does nothing while the server is stopped', async () => {
    await team.pull_and_apply();
    expect(commands()).toEqual([]);
  });

  it('shows an unreadable answer and a refused publication, then recovers', async () => {
    await started();
    host.raw.push('pas un objet');
    expect(await team.pull_and_apply()).toBe(false);
    expect(team.get().problem).toBe("Les modifications des collaborateurs n'ont pas pu être récupérées : Réponse du serveur illisible.");
    host.fail.maj_snapshot_wifi = "Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json";
    expect(await team.pull_and_apply()).toBe(false);
    expect(team.get().problem).toBe(
      "Les données à jour n'ont pas pu être transmises au serveur Wi-Fi local : Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json",
    );
    delete host.fail.maj_snapshot_wifi;
    host.queue.push(upsert('a'));
    expect(await team.pull_and_apply()).toBe(true);
    expect(await list_records(TABLE)).toHaveLength(1);
    expect(team.get().problem).toBeNull();
  });
});

describe('stopping the server', () => {
  it('stores what waits, stops, then takes what arrived in between', async () => {
    await started();
    host.queue.push(upsert('a'));
    const stop = team.toggle_server();
    await stop;
    expect(commands().filter((c) => c !== 'maj_snapshot_wifi')).toEqual([
      'tirer_mutations_wifi', 'acquitter_mutations_wifi', 'arreter_serveur_wifi', 'tirer_mutations_wifi',
    ]);
    expect((await list_records(TABLE)).map((r) => r.id)).toEqual(['a']);
    expect(team.get().status.actif).toBe(false);
    expect(team.get().message?.text).toBe('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
  });

  it('does not stop while the last changes cannot be stored, and says why', async () => {
    await started();
    failing.id = 'a';
    host.queue.push(upsert('a'));
    await team.toggle_server();
    expect(commands()).not.toContain('arreter_serveur_wifi');
    expect(team.get().status.actif).toBe(true);
    expect(team.get().message).toEqual({
      text: "Le partage Wi-Fi reste actif : les dernières modifications des collaborateurs doivent d'abord être enregistrées sur cet appareil. Les modifications des collaborateurs n'ont pas pu être enregistrées sur cet appareil : L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.",
      error: true,
    });
    expect(host.queue).toHaveLength(1);
  });
});

describe('revoke_device', () => {
  it('revokes the token, journals it and drops the row', async () => {
    await started();
    const token = 'abcdef0123'.repeat(6) + 'abcd';
    host.lists.push({ sessions: [{ token, identifiant: 'awa', device_label: 'Tecno' }] });
    await team.pull_and_apply();
    await team.revoke_device(token, 'awa (Tecno)');
    expect(host.sent.find((m) => m.commande === 'revoquer_session_wifi')?.arguments).toEqual({ token });
    expect(team.get().status.sessions).toEqual([]);
    expect(team.get().message?.text).toBe('Appareil « awa (Tecno) » déconnecté et révoqué immédiatement.');
    expect(await journal()).toContain('Président REVOCATION_APPAREIL_WIFI awa (Tecno) abcdef0123');
  });

  it('shows a revocation the server could not make durable, and keeps the row', async () => {
    await started();
    const token = 'f'.repeat(64);
    host.lists.push({ sessions: [{ token, identifiant: 'awa', device_label: 'Tecno' }] });
    await team.pull_and_apply();
    host.fail.revoquer_session_wifi = "Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json";
    await team.revoke_device(token, 'awa (Tecno)');
    expect(team.get().status.sessions).toHaveLength(1);
    expect(team.get().message).toEqual({
      text: "L'appareil n'a pas pu être révoqué : Écriture impossible du fichier d'état Wi-Fi : /data/wifi_state.json",
      error: true,
    });
    expect((await journal()).some((l) => l.includes('REVOCATION_APPAREIL_WIFI'))).toBe(false);
  });
});
