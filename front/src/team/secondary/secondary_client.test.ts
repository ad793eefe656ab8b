import { beforeEach, describe, expect, it } from 'vitest';
import type { ConflictEntry } from '../../exchange/conflict_queue';
import { memoryStore } from '../../shell/prefs';
import { FakeDesktop, type Reply } from './fake_desktop';
import { ResolutionRefused } from '../../exchange/resolve_conflict';
import { queue_key, read_drafts, with_mutation, type Draft } from './offline_queue';
import { SecondaryClient, SESSION_ACCOUNT_KEY, TOKEN_KEY } from './secondary_client';
import { TeamApi, type Json, type Mutation } from './team_api';
import * as T from './texts';

const TABLE = 'cotisations_caisse';
const TABLES = ['menages_adherents_quartier', TABLE];
const ACCOUNT = { id: 'c1', identifiant: 'awa', nom_complet: 'Awa Diallo', role: 'operateur', sel_hex: '' };
const QUEUE_KEY = queue_key(ACCOUNT);
const R1 = { id: 'r1', reference: 'COT-1', version_enregistrement: 1, modifie_le: '2026-12-01T08:00:00.000Z' };

function snapshot(rows: Json[] = [R1]): Reply {
  return { status: 200, json: { ok: true, revision: 1, structure: { nomOrganisme: 'Bloc B' }, compte: ACCOUNT, tables: { [TABLE]: rows } } };
}

let desktop: FakeDesktop;
let prefs: ReturnType<typeof memoryStore>;
let full: boolean;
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

function as_account(view: typeof ACCOUNT) {
  return { ...view, nom_affiche: '', pin_hash_hex: '', actif: true, premier_acces: false, cree_le: '' };
}

async function signedIn(view = ACCOUNT): Promise<SecondaryClient> {
  const c = client();
  c.signed_in('jeton', as_account(view), {});
  await c.refresh_from_principal();
  return c;
}

/** The drafts stored for `view`'s account. */
function read_queue(view = ACCOUNT): Draft[] {
  return read_drafts(prefs, queue_key(view)).drafts;
}

function queued(id: string, op = `q-${id}`): Mutation {
  return { op_uuid: op, type: 'upsert', table: TABLE, record: { id, reference: id }, base_version: 0, cree_le: '' };
}

beforeEach(() => {
  desktop = new FakeDesktop().on('/api/wifi/snapshot', snapshot());
  full = false;
  prefs = memoryStore({}, () => full);
  launch = memoryStore();
  conflicts = [];
  uuids = 0;
});

describe('offline queue', () => {
  it('replaces a change with the same op_uuid and appends it at the end', () => {
    const q = with_mutation(with_mutation([queued('a', 'x'), queued('b', 'y')], { ...queued('c'), op_uuid: 'x' }), queued('d'));
    expect(q.map((m) => m.record?.id)).toEqual(['b', 'c', 'd']);
  });

  it('keeps an unreadable list aside, says so, and never overwrites it', async () => {
    prefs.setItem(QUEUE_KEY, '{pas du json');
    const c = await signedIn();
    expect(c.state).toMatchObject({ pending: 0, notice: T.QUEUE_SET_ASIDE });
    const aside = () => Object.entries(prefs.entries()).filter(([k]) => k.startsWith(`${QUEUE_KEY}:illisible:`));
    expect(aside().map(([, v]) => v)).toEqual(['{pas du json']);
    desktop.on('/api/wifi/mutate', 'reseau');
    await c.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'r2' }, base_version: 0 });
    expect(read_queue().map((m) => m.record?.id)).toEqual(['r2']);
    // Read again at every cycle, it is not copied a second time.
    await c.sync();
    expect(aside().map(([, v]) => v)).toEqual(['{pas du json']);
  });

  it('an unreadable list that cannot be copied aside stays as it is and no draft is written over it', async () => {
    prefs.setItem(QUEUE_KEY, '[{"op_uuid": 1}]');
    full = true;
    const c = await signedIn();
    expect(c.state.notice).toBe(T.QUEUE_UNREADABLE_KEPT);
    full = false;
    desktop.on('/api/wifi/mutate', 'reseau');
    // Space came back: the list is copied aside first, then the draft is kept.
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'r2' }, base_version: 0 });
    expect(outcome.ok).toBe(true);
    expect(Object.values(prefs.entries())).toContain('[{"op_uuid": 1}]');
  });
});

describe('drafts belong to their author', () => {
  const AMINA = { id: 'c2', identifiant: 'amina', nom_complet: 'Amina Sow', role: 'operateur', sel_hex: '' };

  it("another collaborator on this browser neither sees nor sends them; they wait for their author", async () => {
    const awa = await signedIn();
    desktop.on('/api/wifi/mutate', 'reseau');
    await awa.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'r2', reference: 'par Awa' }, base_version: 0 });
    await awa.sign_out();

    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } });
    desktop.on('/api/wifi/snapshot', { status: 200, json: { ok: true, revision: 1, compte: AMINA, tables: { [TABLE]: [R1] } } });
    const amina = await signedIn(AMINA);
    expect(amina.state).toMatchObject({ pending: 0, unsynced: [] });
    expect(amina.state.tables[TABLE]?.map((r) => r.id)).toEqual(['r1']);
    await amina.sync();
    expect(desktop.sent.filter((s) => s.path === '/api/wifi/mutate')).toHaveLength(1);
    await amina.sign_out();

    desktop.on('/api/wifi/snapshot', snapshot());
    const back = await signedIn();
    expect(back.state.pending).toBe(1);
    await back.sync();
    const sent = desktop.sent.filter((s) => s.path === '/api/wifi/mutate');
    expect(sent.at(-1)).toMatchObject({ auth: 'Bearer jeton', body: { record: { reference: 'par Awa' } } });
    expect(read_queue()).toEqual([]);
  });
});

describe('changes sent to the desktop', () => {
  it('without network: stored at once, shown first in the list, counted; the next cycle sends it', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', 'reseau');
    const record = { id: 'r2', reference: 'COT-2' };
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record, base_version: 0 });
    expect(outcome).toEqual({ ok: true, horsLigne: true, record, message: T.SEND_QUEUED });
    expect(read_queue()).toHaveLength(1);
    expect(c.state).toMatchObject({ online: false, pending: 1 });
    expect(c.state.tables[TABLE]?.map((r) => r.id)).toEqual(['r2', 'r1']);

    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } }).on('/api/wifi/snapshot', snapshot([record, R1]));
    await c.sync();
    expect(c.state).toMatchObject({ online: true, pending: 0 });
    expect(read_queue()).toEqual([]);
  });

  it('with the storage full the save is refused, nothing announced as kept', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', 'reseau');
    full = true;
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'r2', reference: 'COT-2' }, base_version: 0 });
    expect(outcome).toEqual({ ok: false, message: T.DRAFT_NOT_STORED });
    expect(c.state).toMatchObject({ pending: 0 });
    expect(c.state.tables[TABLE]?.map((r) => r.id)).toEqual(['r1']);
    expect(prefs.getItem(QUEUE_KEY)).toBeNull();
  });

  it('a change the desktop could not write down (503) waits in the queue', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', { status: 503, json: { ok: false, erreur: 'Écriture impossible.' } });
    expect(await c.send_mutation({ type: 'delete', table: TABLE, id: 'r1' })).toMatchObject({
      ok: true,
      horsLigne: true,
      message: T.SEND_KEPT(T.DESKTOP_UNAVAILABLE),
    });
    expect(c.state.tables[TABLE]).toEqual([]);
    expect(read_queue()).toMatchObject([{ type: 'delete', id: 'r1' }]);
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
    expect(read_queue().map((m) => m.record?.id)).toEqual(['b', 'c']);
    expect(c.state).toMatchObject({ online: false, pending: 2 });
  });

  it('a 409 with the current record opens the conflict window, keeps the change among the refused ones and goes on', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) =>
      body?.op_uuid === 'q-a' ? { status: 409, json: { conflit: true, current: { id: 'a', version_enregistrement: 2 } } } : { status: 200, json: { ok: true } },
    );
    await c.replay_offline_queue();
    expect(conflicts.map((e) => e.id)).toEqual(['a']);
    expect(read_queue().map((m) => [m.op_uuid, m.refus?.statut])).toEqual([['q-a', 409]]);
    expect(c.state).toMatchObject({ pending: 0, unsynced: [{ op_uuid: 'q-a' }] });
    // Settled in the window, it leaves the list.
    await c.resolve_conflict(conflicts[0]!, 'distant');
    expect(read_queue()).toEqual([]);
  });

  const PAGE = '<html><body>Portail Wi-Fi</body></html>';
  it.each<[string, Reply, string, number | null]>([
    ['400', { status: 400, json: { ok: false, erreur: 'Enregistrement manquant.' } }, 'Enregistrement manquant.', 400],
    ['403', { status: 403, json: { ok: false } }, T.ROLE_REFUSED, 403],
    ['404', { status: 404, json: { ok: false, erreur: 'Introuvable' } }, 'Introuvable', 404],
    ['409 without the current record', { status: 409, json: { ok: false } }, T.VERSION_CONFLICT, 409],
    ['429', { status: 429, json: { ok: false, erreur: 'Trop de tentatives.' } }, 'Trop de tentatives.', 429],
    ['500', { status: 500, json: {} }, T.SEND_REFUSED, 500],
    ['503', { status: 503, json: { ok: false, erreur: 'Écriture impossible.' } }, T.DESKTOP_UNAVAILABLE, 503],
    ['a page that is not JSON', { status: 200, json: {}, type: 'text/html', text: PAGE }, T.UNREADABLE_ANSWER, 200],
    ['200 without ok', { status: 200, json: { ok: false, erreur: 'Refusé.' } }, 'Refusé.', 200],
  ])('a change refused at replay (%s) moves to "Non synchronisées" with the reason; the others go on', async (_name, reply, reason, statut) => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) => (body?.op_uuid === 'q-a' ? reply : { status: 200, json: { ok: true } }));
    await c.replay_offline_queue();
    expect(read_queue()).toMatchObject([{ op_uuid: 'q-a', record: { id: 'a' }, refus: { raison: reason, statut } }]);
    expect(c.state).toMatchObject({ pending: 0, unsynced: [{ op_uuid: 'q-a', refus: { raison: reason } }] });
    // What is sent carries none of this device's marks.
    expect(desktop.sent.filter((s) => s.path === '/api/wifi/mutate').every((s) => s.body?.refus === undefined)).toBe(true);
    // The next cycles leave it where it is: only its author sends it again.
    await c.sync();
    await c.sync();
    expect(desktop.sent.filter((s) => s.body?.op_uuid === 'q-a')).toHaveLength(1);
    expect(read_queue()).toHaveLength(1);
  });

  it('a change saved while the replay runs stays queued', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) => {
      if (body?.op_uuid === 'q-a') prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a'), queued('b')]));
      return { status: 200, json: { ok: true } };
    });
    await c.replay_offline_queue();
    expect(read_queue().map((m) => m.record?.id)).toEqual(['b']);
  });

  it('401 ends the session and leaves the queue as it was', async () => {
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a')]));
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', { status: 401, json: {} });
    await c.sync();
    expect(c.state).toMatchObject({ token: null, message: T.MUTATION_REVOKED });
    expect(read_queue()).toHaveLength(1);
  });
});

describe('"Non synchronisées"', () => {
  async function withRefused(): Promise<SecondaryClient> {
    const refus = { raison: 'Enregistrement manquant.', statut: 400, le: '2026-12-14T09:00:00.000Z' };
    prefs.setItem(QUEUE_KEY, JSON.stringify([{ ...queued('a'), refus }, queued('b')]));
    desktop.on('/api/wifi/mutate', 'reseau');
    return signedIn();
  }

  it('"Réessayer" sends the draft again; accepted, it leaves the list', async () => {
    const c = await withRefused();
    expect(c.state).toMatchObject({ pending: 1, unsynced: [{ op_uuid: 'q-a' }] });
    desktop.on('/api/wifi/mutate', { status: 200, json: { ok: true } });
    await c.retry('q-a');
    expect(desktop.sent.filter((s) => s.path === '/api/wifi/mutate').map((s) => s.body?.op_uuid)).toEqual(['q-a', 'q-b']);
    expect(read_queue()).toEqual([]);
    expect(c.state).toMatchObject({ pending: 0, unsynced: [], notice: T.UNSYNCED_SENT });
  });

  it('"Réessayer" refused again keeps the draft with the new reason', async () => {
    const c = await withRefused();
    desktop.on('/api/wifi/mutate', (body) =>
      body?.op_uuid === 'q-a' ? { status: 429, json: { ok: false, erreur: 'Trop de requêtes.' } } : { status: 200, json: { ok: true } },
    );
    await c.retry('q-a');
    expect(read_queue()).toMatchObject([{ op_uuid: 'q-a', refus: { raison: 'Trop de requêtes.', statut: 429 } }]);
  });

  it('only a discard removes a refused draft; a refused discard says so and keeps it', async () => {
    const c = await withRefused();
    full = true;
    expect(c.discard('q-a')).toBe(false);
    expect(c.state.notice).toBe(T.QUEUE_WRITE_FAILED);
    full = false;
    expect(c.discard('q-a')).toBe(true);
    expect(read_queue().map((m) => m.op_uuid)).toEqual(['q-b']);
    expect(c.state).toMatchObject({ unsynced: [], notice: T.UNSYNCED_DISCARDED });
  });

  it.each([
    ['accepted', { status: 200, json: { ok: true } } as Reply, ['q-b']],
    ['kept offline', 'reseau' as Reply, ['q-b', 'op-1']],
  ])('an edited draft replaces the refused one once %s', async (_name, reply, left) => {
    const c = await withRefused();
    desktop.on('/api/wifi/mutate', reply);
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'a', reference: 'corrigé' }, base_version: 0, replaces: 'q-a' });
    expect(outcome.ok).toBe(true);
    expect(read_queue().map((m) => m.op_uuid)).toEqual(left);
    expect(c.state.unsynced).toEqual([]);
  });

  it('an edited draft refused again while the person is there leaves the list as it was', async () => {
    const c = await withRefused();
    desktop.on('/api/wifi/mutate', { status: 400, json: { ok: false, erreur: 'Montant invalide.' } });
    const outcome = await c.send_mutation({ type: 'upsert', table: TABLE, record: { id: 'a' }, base_version: 0, replaces: 'q-a' });
    expect(outcome).toEqual({ ok: false, message: 'Montant invalide.' });
    expect(read_queue().map((m) => m.op_uuid)).toEqual(['q-a', 'q-b']);
  });
});

describe('start-up with a token of this launch', () => {
  function launched(): void {
    launch.setItem(TOKEN_KEY, 'jeton');
    launch.setItem(SESSION_ACCOUNT_KEY, JSON.stringify({ compte: ACCOUNT, structure: { nomOrganisme: 'Bloc B' } }));
    prefs.setItem(QUEUE_KEY, JSON.stringify([queued('a')]));
  }

  it.each<[string, Reply]>([
    ['no network', 'reseau'],
    ['a refusal other than 401', { status: 403, json: { ok: false, erreur: 'Refusé.' } }],
    ['a server error', { status: 500, json: {} }],
  ])('%s keeps the token and the session, offline, with its drafts', async (_name, reply) => {
    launched();
    desktop.on('/api/wifi/snapshot', reply);
    const c = client();
    await c.resume();
    expect(launch.getItem(TOKEN_KEY)).toBe('jeton');
    expect(c.state).toMatchObject({ token: 'jeton', account: { identifiant: 'awa' }, online: false, pending: 1 });
    expect(c.state.structure.nomOrganisme).toBe('Bloc B');
    expect(c.state.tables[TABLE]?.map((r) => r.id)).toEqual(['a']);
    // The network back, the next cycle sends the draft.
    desktop.on('/api/wifi/snapshot', snapshot()).on('/api/wifi/mutate', { status: 200, json: { ok: true } });
    await c.sync();
    expect(c.state).toMatchObject({ online: true, pending: 0 });
  });

  it('a 401 ends the session with the desktop text; the drafts stay for their author', async () => {
    launched();
    desktop.on('/api/wifi/snapshot', { status: 401, json: { ok: false, erreur: 'Session inconnue ou expirée.' } });
    const c = client();
    await c.resume();
    expect(launch.getItem(TOKEN_KEY)).toBeNull();
    expect(c.state).toMatchObject({ token: null, account: null, message: 'Session inconnue ou expirée.' });
    expect(read_queue()).toHaveLength(1);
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
    expect(read_queue().map((m) => m.record?.id)).toEqual(['r9']);
  });

  it('a refused "local" keeps the conflict open with the desktop text, and the local version', async () => {
    const c = await signedIn();
    desktop.on('/api/wifi/mutate', (body) =>
      body?.force === true ? { status: 403, json: { ok: false, erreur: 'Rôle Lecteur : accès strictement en lecture seule.' } } : { status: 409, json: { ok: false, conflit: true, current: entry.distant } },
    );
    await c.send_mutation({ type: 'upsert', table: TABLE, record: entry.local, base_version: 1 });
    expect(conflicts).toHaveLength(1);
    await expect(c.resolve_conflict(entry, 'local')).rejects.toEqual(new ResolutionRefused('Rôle Lecteur : accès strictement en lecture seule.'));
    expect(c.state.unsynced.map((d) => d.record)).toEqual([entry.local]);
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
