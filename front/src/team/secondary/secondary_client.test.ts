import { beforeEach, describe, expect, it } from 'vitest';
import type { ConflictEntry } from '../../exchange/conflict_queue';
import { memoryStore } from '../../shell/prefs';
import { FakeDesktop, type Reply } from './fake_desktop';
import { QUEUE_KEY, read_queue, with_mutation } from './offline_queue';
import { SecondaryClient, TOKEN_KEY } from './secondary_client';
import { TeamApi, type Json, type Mutation } from './team_api';
import * as T from './texts';

const TABLE = 'cotisations_caisse';
const TABLES = ['menages_adherents_quartier', TABLE];
const ACCOUNT = { id: 'c1', identifiant: 'awa', nom_complet: 'Awa Diallo', role: 'operateur', sel_hex: '' };
const R1 = { id: 'r1', reference: 'COT-1', version_enregistrement: 1, modifie_le: '2026-12-01T08:00:00.000Z' };

function snapshot(rows: Json[] = [R1]): Reply {
  return { status: 200, json: { ok: true, revision: 1, structure: { nomOrganisme: 'Bloc B' }, compte: ACCOUNT, tables: { [TABLE]: rows } } };
}

let desktop: FakeDesktop;
let prefs: ReturnType<typeof memoryStore>;
let launch: ReturnType<typeof memoryStore>;
let conflicts: ConflictEntry[];
let uuids: number;

function client(): SecondaryClient {
  return new SecondaryClient({
    api: new TeamApi(desktop.fetch),
    prefs,
    launch,
    moduleTables: TABLES,
    now_iso: () => '2026-12-14T10:00:00.000Z',
    uuid: () => `op-${++uuids}`,
    addConflicts: (entries) => conflicts.push(...entries),
  });
}

async function signedIn(): Promise<SecondaryClient> {
  const c = client();
  c.signed_in('jeton', { ...ACCOUNT, nom_affiche: '', pin_hash_hex: '', actif: true, cree_le: '' }, {});
  await c.refresh_from_principal();
  return c;
}

function queued(id: string, op = `q-${id}`): Mutation {
  return { op_uuid: op, type: 'upsert', table: TABLE, record: { id, reference: id }, base_version: 0, cree_le: '' };
}

beforeEach(() => {
  desktop = new FakeDesktop().on('/api/wifi/snapshot', snapshot());
  prefs = memoryStore();
  launch = memoryStore();
  conflicts = [];
  uuids = 0;
});

describe('offline queue', () => {
  it('replaces a change with the same op_uuid and appends it at the end', () => {
    const q = with_mutation(with_mutation([queued('a', 'x'), queued('b', 'y')], { ...queued('c'), op_uuid: 'x' }), queued('d'));
    expect(q.map((m) => m.record?.id)).toEqual(['b', 'c', 'd']);
  });

  it('reads an unreadable value as empty and leaves it until the next change', async () => {
    prefs.setItem(QUEUE_KEY, '{pas du json');
    const c = await signedIn();
    expect(c.state.pending).toBe(0);
    await c.sync();
    expect(prefs.getItem(QUEUE_KEY)).toBe('{pas du json');
  });
});

describe('changes sent to the desktop', () => {
  it('without network: stored at once, shown first in the list, counted; the next cycle sends it', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', 'reseau');
    const record = { id: 'r2', reference: 'COT-2' };
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record, base_version: 0 });
    expect(outcome).toEqual({ ok: true, horsLigne: true, record, message: T.SEND_QUEUED });
    expect(read_queue(prefs)).toHaveLength(1);
    expect(c.state).toMatchObject({ online: false, pending: 1 });
    expect(c.state.tables[TABLE]?.map((r) => r.id)).toEqual(['r2', 'r1']);

    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } }).on('/api/wifi/snapshot', snapshot([record, R1]));
    await c.sync();
    expect(c.state).toMatchObject({ online: true, pending: 0 });
    expect(read_queue(prefs)).toEqual([]);
  });

  it('a change the desktop could not write down (503) waits in the queue', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', { status: 503, json: { ok: false, erreur: 'Écriture impossible.' } });
    expect(await c.send_mutation({ type: 'delete', table: TABLE, id: 'r1' })).toMatchObject({ ok: true, horsLigne: true });
    expect(c.state.tables[TABLE]).toEqual([]);
    expect(read_queue(prefs)).toMatchObject([{ type: 'delete', id: 'r1' }]);
  });

  it('a conflict goes to the conflict queue with both versions', async () => {
    const c = await signedIn();
    const current = { ...R1, version_enregistrement: 3 };
    desktop.on('/api/wifi/mutate', { status: 409, json: { ok: false, conflit: true, current, revision: 5 } });
    const mine = { ...R1, reference: 'COT-1 bis' };
    expect(await c.send_mutation({ type: 'upsert', table: TABLE, record: mine, base_version: 1 })).toEqual({
      ok: false,
      conflit: true,
      message: T.SEND_CONFLICT,
    });
    expect(conflicts).toEqual([{ table: TABLE, id: 'r1', local: mine, distant: current, source: 'wifi' }]);
  });

  it('a revoked session ends here with the desktop text, the token forgotten', async () => {
    const c = await signedIn();
    expect(launch.getItem(TOKEN_KEY)).toBe('jeton');
    desktop.on('/api/wifi/snapshot', { status: 401, json: { ok: false, erreur: 'Session révoquée par le Propriétaire.' } });
    await c.sync();
    expect(c.state).toMatchObject({ token: null, account: null, tables: {}, message: 'Session révoquée par le Propriétaire.' });
    expect(launch.getItem(TOKEN_KEY)).toBeNull();
  });
});

describe('replay of the offline queue', () => {
  it('stops at the first network failure and keeps that change and the ones after it', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b'), queued('c')]));
    const c = await signedIn();
    let n = 0;
    desktop.on('/api/wifi/mutate', () => (++n === 2 ? 'reseau' : { status: 200, json: { ok: true } }));
    await c.replay_offline_queue();
    expect(read_queue(prefs).map((m) => m.record?.id)).toEqual(['b', 'c']);
    expect(c.state).toMatchObject({ online: false, pending: 2 });
  });

  it('a 409 takes the change out of the queue into the conflict window and goes on', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) =>
      body?.op_uuid === 'q-a' ? { status: 409, json: { conflit: true, current: { id: 'a', version_enregistrement: 2 } } } : { status: 200, json: { ok: true } },
    );
    await c.replay_offline_queue();
    expect(read_queue(prefs)).toEqual([]);
    expect(conflicts.map((e) => e.id)).toEqual(['a']);
  });

  it('a change saved while the replay runs stays queued', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) => {
      if (body?.op_uuid === 'q-a') prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b')]));
      return { status: 200, json: { ok: true } };
    });
    await c.replay_offline_queue();
    expect(read_queue(prefs).map((m) => m.record?.id)).toEqual(['b']);
  });

  it('401 ends the session and leaves the queue as it was', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', { status: 401, json: {} });
    await c.sync();
    expect(c.state).toMatchObject({ token: null, message: T.MUTATION_REVOKED });
    expect(read_queue(prefs)).toHaveLength(1);
  });
});

describe('Wi-Fi conflict resolution', () => {
  const entry: ConflictEntry = { table: TABLE, id: 'r1', local: { ...R1, reference: 'mine' }, distant: { ...R1, version_enregistrement: 4 }, source: 'wifi' };

  it('"local" forces this version onto the desktop over its version, then drops its queued changes', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('r1'), queued('r9')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } });
    expect(await c.resolve_conflict(entry, 'local')).toBe('Conflit résolu sur r1 (version locale conservée).');
    expect(desktop.sent.find((s) => s.path === '/api/wifi/mutate')?.body).toMatchObject({
      type: 'upsert',
      record: entry.local,
      base_version: 4,
      force: true,
    });
    expect(read_queue(prefs).map((m) => m.record?.id)).toEqual(['r9']);
  });

  it('"local" without network waits in the queue, still forced', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', 'reseau');
    expect(await c.resolve_conflict(entry, 'local')).toBe(T.SEND_QUEUED);
    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } });
    await c.sync();
    expect(desktop.sent.filter((s) => s.path === '/api/wifi/mutate').map((s) => s.body?.force)).toEqual([true, true]);
  });
});

describe('refresh', () => {
  it('leaves the copied tables alone while the desktop revision is unchanged', async () => {
    const c = await signedIn();
    const before = c.state.tables;
    await c.sync();
    expect(c.state.tables).toBe(before);
    desktop.on('/api/wifi/snapshot', { status: 200, json: { ok: true, revision: 2, compte: ACCOUNT, tables: { [TABLE]: [] } } });
    await c.sync();
    expect(c.state.tables[TABLE]).toEqual([]);
  });
});
