// Team hosting against a fake host and the real store (fake-indexeddb).
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { create_owner, list_accounts, type Account, type Structure } from '../accounts/account_store';
import { read_invitations, replace_invitations } from '../accounts/invitations';
import { loadCore, type Invitation } from '../core';
import { installHostForTests, type HostMessage } from '../host';
import { raw_db, fresh_store, journal_rows, restore_seams, T0 } from '../store/testing';
import { list_records, save_record } from '../store/records';
import { PENDING_KEY } from './pull';
import { TeamHost } from './team_host';

// A store write that fails for one record, as a full disk would.
const failing = vi.hoisted(() => ({ id: '' }));
vi.mock('../store/records', async (importOriginal) => {
  const real = await importOriginal<typeof import('../store/records')>();
  return {
    ...real,
    save_record: (...args: Parameters<typeof real.save_record>) =>
      args[1].id === failing.id ? Promise.reject(new Error('QuotaExceededError')) : real.save_record(...args),
  };
});

const TABLE = 'menages_adherents_quartier';
const URL_BASE = 'http://192.168.1.20:47821';
const STATUS = { actif: true, ip: '192.168.1.20', port: 47821, url_base: URL_BASE, sessions: [], revision: 3 };

interface FakeHost {
  sent: HostMessage[];
  pulls: unknown[];
  fail: Record<string, string>;
}

let host: FakeHost;
let team: TeamHost;
let changed: number;

function install(): void {
  host = { sent: [], pulls: [], fail: {} };
  installHostForTests({
    postMessage: async (message) => {
      host.sent.push(message);
      const failure = host.fail[message.commande];
      if (failure !== undefined) throw new Error(failure);
      switch (message.commande) {
        case 'demarrer_serveur_wifi':
        case 'etat_serveur_wifi':
          return JSON.stringify(STATUS);
        case 'tirer_mutations_wifi':
          return JSON.stringify(host.pulls.shift() ?? { mutations: [], comptes_maj: null, invitations_maj: null });
        case 'maj_snapshot_wifi':
          return JSON.stringify({ ok: true, revision: 4 });
        default:
          return null;
      }
    },
  });
}

const commands = () => host.sent.map((m) => m.commande);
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
  install();
  await create_owner('Président', '999999', { nomOrganisme: 'Bloc B', signataireNom: 'Hilaire' } as Structure);
  team = new TeamHost({
    signedIn: () => 'Président',
    structure: () => ({ nomOrganisme: 'En mémoire' }) as Structure,
    onDataChanged: () => void changed++,
  });
});
afterEach(() => {
  installHostForTests(undefined);
  restore_seams();
});

async function started(): Promise<void> {
  await team.toggle_server();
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

  it('starts on port 47820 with a snapshot, relinks the shown invitation, then stops', async () => {
    const shown = { code: '000042', lien_local: 'solvane://app/rejoindre-equipe?invite=000042' } as Invitation;
    team.show(shown);
    await team.toggle_server();
    const start = host.sent[0];
    expect(start?.commande).toBe('demarrer_serveur_wifi');
    expect(start?.arguments.port).toBe(47820);
    expect(team.get().status).toEqual(STATUS);
    expect(team.get().shown?.lien_local).toBe(`${URL_BASE}/rejoindre-equipe?invite=000042`);
    expect(team.get().message?.text).toBe(
      `Partage Wi-Fi local actif sur ${URL_BASE}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    );
    expect(team.base_address()).toBe(URL_BASE);

    await team.toggle_server();
    expect(commands()).toEqual(['demarrer_serveur_wifi', 'arreter_serveur_wifi']);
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
  it('writes upserts and deletes with the collaborator as author, then republishes', async () => {
    await save_record(TABLE, { id: 'gone', num_parcelle: 'PAR-0' }, 'Président');
    await started();
    host.pulls.push({
      mutations: [
        upsert('a'),
        upsert('b', ''),
        upsert('x', 'awa', 'comptes'),
        { op_uuid: 'op-d', type: 'delete', table: TABLE, id: 'gone', utilisateur: 'odile' },
        { op_uuid: 'op-?', type: 'renommer', table: TABLE, id: 'a', utilisateur: 'awa' },
      ],
      comptes_maj: null,
      invitations_maj: null,
      sessions: [{ token: 't'.repeat(64), identifiant: 'awa', device_label: 'Téléphone' }],
      revision: 9,
    });
    await team.pull_and_apply();
    const rows = await list_records(TABLE);
    expect(rows.map((r) => [r.id, r.op_uuid]).sort()).toEqual([['a', 'op-a'], ['b', 'op-b']]);
    expect((await journal()).slice(2)).toEqual([
      `awa CREATION ${TABLE}:a version=1`,
      `collab_wifi CREATION ${TABLE}:b version=1`,
      `odile SUPPRESSION_GROUPEE ${TABLE} nb=1`,
    ]);
    expect(changed).toBe(1);
    expect(team.get().status).toMatchObject({ revision: 9, sessions: [{ identifiant: 'awa', device_label: 'Téléphone' }] });
    expect(commands()).toEqual(['tirer_mutations_wifi', 'maj_snapshot_wifi']);
    expect((snapshots()[0]?.tables as Record<string, unknown[]>)[TABLE]).toHaveLength(2);
  });

  it('takes back the accounts and invitations the server changed', async () => {
    await started();
    const [stored] = await list_accounts();
    const collaborator = { ...stored!, id: 'c1', identifiant: 'awa', role: 'operateur', premier_acces: false, sel_hex: 'ab' };
    const invitation = { code: '000042', statut: 'consommee' } as Invitation;
    host.pulls.push({ mutations: [], comptes_maj: [collaborator], invitations_maj: [invitation] });
    host.pulls.push({ mutations: [], comptes_maj: null, invitations_maj: [] });
    await team.pull_and_apply();
    expect((await list_accounts()).find((a) => a.id === 'c1')).toEqual(collaborator);
    expect(team.get().accountsVersion).toBe(1);
    expect(await read_invitations()).toEqual([invitation]);
    expect((snapshots()[0]?.comptes as Account[]).map((a) => a.identifiant).sort()).toEqual(['Président', 'awa']);
    // An empty list is a list too: it replaces the stored one.
    await team.pull_and_apply();
    expect(await read_invitations()).toEqual([]);
    expect(team.get().accountsVersion).toBe(1);
  });

  it('never overlaps: a trigger during a pull does nothing', async () => {
    await started();
    host.pulls.push({ mutations: [upsert('a')], comptes_maj: null, invitations_maj: null });
    await Promise.all([team.pull_and_apply(), team.pull_and_apply(), team.changed()]);
    expect(commands().filter((c) => c === 'tirer_mutations_wifi')).toHaveLength(1);
    await team.pull_and_apply();
    expect(commands().filter((c) => c === 'tirer_mutations_wifi')).toHaveLength(2);
  });

  it('does nothing while the server is stopped', async () => {
    await team.pull_and_apply();
    expect(commands()).toEqual([]);
  });

  it('keeps what the store refused and applies it first at the next pull, after a restart too', async () => {
    await started();
    failing.id = 'b';
    const [stored] = await list_accounts();
    const renewed = { ...stored!, id: 'c1', identifiant: 'awa', premier_acces: false };
    host.pulls.push({ mutations: [upsert('a'), upsert('b'), upsert('c')], comptes_maj: [renewed], invitations_maj: null });
    await team.pull_and_apply();
    expect((await list_records(TABLE)).map((r) => r.id)).toEqual(['a']);
    // The same pull's accounts are not lost with it, and no snapshot goes out without the refused changes.
    expect((await list_accounts()).map((a) => a.id)).toContain('c1');
    expect(commands()).toEqual(['tirer_mutations_wifi']);
    const pending = (await (await raw_db()).get('meta', PENDING_KEY)) as { valeur: { op_uuid: string }[] };
    expect(pending.valeur.map((m) => m.op_uuid)).toEqual(['op-b', 'op-c']);

    // The program starts again: the new launch finds the rest in the store.
    failing.id = '';
    team = new TeamHost({ signedIn: () => '', structure: () => ({}) as Structure, onDataChanged: () => undefined });
    await team.toggle_server();
    host.pulls.push({ mutations: [upsert('d')], comptes_maj: null, invitations_maj: null });
    await team.pull_and_apply();
    expect((await list_records(TABLE)).map((r) => r.id).sort()).toEqual(['a', 'b', 'c', 'd']);
    expect((await journal()).filter((l) => l.includes(' CREATION ')).map((l) => l.split(' ')[2])).toEqual([
      `${TABLE}:a`, `${TABLE}:b`, `${TABLE}:c`, `${TABLE}:d`,
    ]);
    expect(((await (await raw_db()).get('meta', PENDING_KEY)) as { valeur: unknown[] }).valeur).toEqual([]);
  });

  it('ends silently on an unreadable answer', async () => {
    await started();
    host.pulls.push('pas un objet');
    await team.pull_and_apply();
    expect(commands()).toEqual(['tirer_mutations_wifi']);
    host.pulls.push({ mutations: [upsert('a')], comptes_maj: null, invitations_maj: null });
    await team.pull_and_apply();
    expect(await list_records(TABLE)).toHaveLength(1);
  });
});

describe('revoke_device', () => {
  it('revokes the token, journals it and drops the row', async () => {
    await started();
    const token = 'abcdef0123'.repeat(6) + 'abcd';
    host.pulls.push({ mutations: [], comptes_maj: null, invitations_maj: null, sessions: [{ token, identifiant: 'awa', device_label: 'Tecno' }] });
    await team.pull_and_apply();
    await team.revoke_device(token, 'awa (Tecno)');
    expect(host.sent.find((m) => m.commande === 'revoquer_session_wifi')?.arguments).toEqual({ token });
    expect(team.get().status.sessions).toEqual([]);
    expect(team.get().message?.text).toBe('Appareil « awa (Tecno) » déconnecté et révoqué immédiatement.');
    expect(await journal()).toContain('Président REVOCATION_APPAREIL_WIFI awa (Tecno) abcdef0123');
  });
});
