// A collaborator's session with the desktop: the session token, the account,
// the copied tables with the offline queue laid over them, the online flag;
// the refresh, the sending and replay of changes, sign-out. Screens follow
// its state through `subscribe`.
import type { Account, Structure } from '../../accounts/account_store';
import type { ConflictEntry } from '../../exchange/conflict_queue';
import { resolved_message, type ConflictChoice } from '../../exchange/resolve_conflict';
import type { KeyValueStore } from '../../shell/prefs';
import { overlay_structure } from '../../shell/settings/structure';
import { account_from_view } from './account_view';
import { lay_over, read_queue, store_queue, with_mutation, type Tables } from './offline_queue';
import { said, type Json, type Mutation, type MutationResult, type TeamApi } from './team_api';
import * as T from './texts';

export const TOKEN_KEY = 'veldor-wifi-secondary-token';

export interface ClientDeps {
  api: TeamApi;
  /** Device preferences: the offline queue. */
  prefs: KeyValueStore;
  /** Launch-scoped values: the session token. */
  launch: KeyValueStore;
  moduleTables: readonly string[];
  now_iso(): string;
  uuid(): string;
  addConflicts(entries: ConflictEntry[]): void;
}

export interface ClientState {
  token: string | null;
  account: Account | null;
  structure: Structure;
  tables: Tables;
  online: boolean;
  pending: number;
  /** The join screen's message once the session has ended. */
  message: string;
  /** Grows whenever the copied tables change. */
  tablesVersion: number;
}

export interface MutationInput {
  type: 'upsert' | 'delete';
  table: string;
  record?: Json;
  id?: string;
  base_version?: number;
}

export interface SendOutcome {
  ok: boolean;
  record?: Json;
  horsLigne?: boolean;
  conflit?: boolean;
  message?: string;
}

/** A queued change may carry the user's forced choice from the conflict window. */
type Queued = Mutation & { force?: boolean };

function isJson(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function version_of(record: Json): number {
  const v = record.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

export class SecondaryClient {
  private current: ClientState;
  private base: Tables = {};
  // The desktop's revision of the copied tables: an unchanged one leaves the screens alone.
  private revision: number | null = null;
  private readonly listeners = new Set<(s: ClientState) => void>();
  private replaying: Promise<void> | null = null;

  constructor(private readonly deps: ClientDeps) {
    this.current = {
      token: null,
      account: null,
      structure: overlay_structure(null),
      tables: {},
      online: true,
      pending: read_queue(deps.prefs).length,
      message: '',
      tablesVersion: 0,
    };
  }

  get state(): ClientState {
    return this.current;
  }

  subscribe(listener: (s: ClientState) => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  private set(patch: Partial<ClientState>): void {
    this.current = { ...this.current, ...patch };
    for (const l of this.listeners) l(this.current);
  }

  /** At start-up: a token from earlier in this launch resumes the session with a fresh snapshot. */
  async resume(): Promise<void> {
    const token = this.deps.launch.getItem(TOKEN_KEY);
    if (token === null || token === '') return;
    const answer = await this.deps.api.snapshot(token);
    const account = answer.ok === true ? account_from_view(answer.compte) : null;
    if (account === null) {
      this.deps.launch.removeItem(TOKEN_KEY);
      this.set({ message: typeof answer.erreur === 'string' ? answer.erreur : '' });
      return;
    }
    this.set({ token });
    this.take_snapshot(answer);
  }

  /** After a successful sign-in: the session starts with what the desktop sent. */
  signed_in(token: string, account: Account, structure: unknown): void {
    this.deps.launch.setItem(TOKEN_KEY, token);
    this.set({ token, account, structure: overlay_structure(structure), message: '', online: true });
  }

  private take_snapshot(answer: Json): void {
    const patch: Partial<ClientState> = { online: true };
    if (answer.structure !== undefined) patch.structure = overlay_structure(answer.structure);
    const account = account_from_view(answer.compte);
    if (account !== null) patch.account = account;
    const revision = typeof answer.revision === 'number' ? answer.revision : null;
    const fresh = revision === null || revision !== this.revision;
    if (isJson(answer.tables) && fresh) {
      this.revision = revision;
      const tables = answer.tables;
      this.base = {};
      for (const table of this.deps.moduleTables) {
        const rows = tables[table];
        this.base[table] = Array.isArray(rows) ? rows.filter(isJson) : [];
      }
      const queue = read_queue(this.deps.prefs);
      patch.tables = lay_over(this.base, queue);
      patch.pending = queue.length;
      patch.tablesVersion = this.current.tablesVersion + 1;
    }
    this.set(patch);
  }

  async refresh_from_principal(): Promise<void> {
    const token = this.current.token;
    if (token === null) return;
    const answer = await this.deps.api.snapshot(token);
    // A session ended while the answer travelled stays ended.
    if (this.current.token !== token) return;
    if (answer.revoque === true) return this.end_locally(said(answer, T.REFRESH_REVOKED));
    if (answer.ok !== true) return this.set({ online: false });
    this.take_snapshot(answer);
  }

  async send_mutation(input: MutationInput): Promise<SendOutcome> {
    const token = this.current.token;
    if (token === null) return { ok: false, message: T.NO_SESSION };
    const fromRecord = input.record?.op_uuid;
    const mutation: Mutation = {
      op_uuid: typeof fromRecord === 'string' && fromRecord !== '' ? fromRecord : this.deps.uuid(),
      type: input.type,
      table: input.table,
      cree_le: this.deps.now_iso(),
    };
    if (input.record !== undefined) mutation.record = input.record;
    if (input.id !== undefined) mutation.id = input.id;
    if (input.base_version !== undefined) mutation.base_version = input.base_version;

    const answer = await this.deps.api.mutate(token, mutation, false);
    if (answer.revoque === true) {
      const message = said(answer, T.SEND_REVOKED);
      this.end_locally(message);
      return { ok: false, message };
    }
    if (answer.horsLigne === true) {
      this.queue_offline(mutation);
      const out: SendOutcome = { ok: true, horsLigne: true, message: T.SEND_QUEUED };
      if (input.record !== undefined) out.record = input.record;
      return out;
    }
    if (answer.conflit === true && answer.current !== undefined && input.record !== undefined) {
      this.deps.addConflicts([this.conflict(input.table, input.record, answer.current)]);
      return { ok: false, conflit: true, message: T.SEND_CONFLICT };
    }
    if (answer.ok === true) {
      this.set({ online: true });
      await this.refresh_from_principal();
      const out: SendOutcome = { ok: true };
      const record = isJson(answer.record) ? answer.record : input.record;
      if (record !== undefined) out.record = record;
      return out;
    }
    return { ok: false, message: said(answer, T.SEND_REFUSED) };
  }

  private conflict(table: string, local: Json, distant: Json): ConflictEntry {
    return { table, id: String(local.id ?? ''), local, distant, source: 'wifi' };
  }

  /** Stored at once, and shown at once in the copied tables. */
  private queue_offline(mutation: Queued): void {
    const queue = with_mutation(read_queue(this.deps.prefs), mutation);
    store_queue(this.deps.prefs, queue);
    this.set({
      online: false,
      pending: queue.length,
      tables: lay_over(this.current.tables, [mutation]),
      tablesVersion: this.current.tablesVersion + 1,
    });
  }

  /** One replay at a time: a second call while one runs waits for it. */
  replay_offline_queue(): Promise<void> {
    this.replaying ??= this.replay().finally(() => {
      this.replaying = null;
    });
    return this.replaying;
  }

  private async replay(): Promise<void> {
    const token = this.current.token;
    const queue: Queued[] = read_queue(this.deps.prefs);
    if (token === null || queue.length === 0) return;
    const done = new Set<string>();
    const conflicts: ConflictEntry[] = [];
    let wentThrough = true;
    for (const m of queue) {
      const answer: MutationResult = await this.deps.api.mutate(token, m, m.force === true);
      if (answer.revoque === true) return this.end_locally(said(answer, T.MUTATION_REVOKED));
      if (answer.horsLigne === true) {
        wentThrough = false;
        this.set({ online: false });
        break;
      }
      if (answer.conflit === true && answer.current !== undefined && m.record !== undefined) {
        conflicts.push(this.conflict(m.table, m.record, answer.current));
      }
      done.add(m.op_uuid);
    }
    // Read again: changes saved while the replay ran stay queued.
    const rest = read_queue(this.deps.prefs).filter((m) => !done.has(m.op_uuid));
    store_queue(this.deps.prefs, rest);
    this.set({ pending: rest.length });
    this.deps.addConflicts(conflicts);
    if (wentThrough) await this.refresh_from_principal();
  }

  /** The 4-second cycle and the "Synchroniser" button. */
  sync(): Promise<void> {
    return read_queue(this.deps.prefs).length > 0 ? this.replay_offline_queue() : this.refresh_from_principal();
  }

  /** "Déconnexion" and inactivity: the desktop is told, the token forgotten first. */
  async sign_out(message: string = T.SIGNED_OUT): Promise<void> {
    const token = this.current.token;
    this.end_locally(message);
    if (token !== null) await this.deps.api.logout(token);
  }

  /** A revocation seen in an answer: the same as signing out, without telling the desktop. */
  end_locally(message: string): void {
    this.deps.launch.removeItem(TOKEN_KEY);
    this.base = {};
    this.revision = null;
    this.set({
      token: null,
      account: null,
      tables: {},
      message,
      tablesVersion: this.current.tablesVersion + 1,
    });
  }

  /**
   * The user's choice on a Wi-Fi conflict. "Local" is forced onto the desktop;
   * when the desktop cannot be reached it waits in the offline queue, still
   * forced, so the choice is never dropped.
   */
  async resolve_conflict(entry: ConflictEntry, choice: ConflictChoice): Promise<string> {
    const token = this.current.token;
    if (choice === 'local') {
      if (token === null) return T.NO_SESSION;
      const mutation: Queued = {
        op_uuid: this.deps.uuid(),
        type: 'upsert',
        table: entry.table,
        record: entry.local,
        base_version: version_of(entry.distant),
        cree_le: this.deps.now_iso(),
      };
      const answer = await this.deps.api.mutate(token, mutation, true);
      if (answer.revoque === true) {
        const message = said(answer, T.SEND_REVOKED);
        this.end_locally(message);
        return message;
      }
      if (answer.horsLigne === true) {
        this.drop_queued(entry);
        this.queue_offline({ ...mutation, force: true });
        return T.SEND_QUEUED;
      }
      if (answer.ok !== true) return said(answer, T.SEND_REFUSED);
    }
    this.drop_queued(entry);
    await this.refresh_from_principal();
    return resolved_message(entry.id, choice);
  }

  private drop_queued(entry: ConflictEntry): void {
    const rest = read_queue(this.deps.prefs).filter(
      (m) => !(m.table === entry.table && m.record?.id === entry.id),
    );
    store_queue(this.deps.prefs, rest);
    this.set({ pending: rest.length, tables: lay_over(this.base, rest), tablesVersion: this.current.tablesVersion + 1 });
  }
}
