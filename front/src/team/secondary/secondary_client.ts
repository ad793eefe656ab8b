// A collaborator's session with the desktop: the session token, the account,
// the copied tables with the offline queue laid over them, the online flag;
// the refresh, the sending and replay of changes, the drafts the desktop
// refused, sign-out. Screens follow its state through `subscribe`.
// A change is never dropped here without its author's say: it is kept until
// the desktop accepts it or the author discards it.
import type { Account, Structure } from '../../accounts/account_store';
import type { ConflictEntry } from '../../exchange/conflict_queue';
import { ResolutionRefused, resolved_message, type ConflictChoice } from '../../exchange/resolve_conflict';
import type { CheckedStore, KeyValueStore } from '../../shell/prefs';
import { overlay_structure } from '../../shell/settings/structure';
import { account_from_view } from './account_view';
import { AccountDrafts } from './account_drafts';
import {
  as_sent,
  lay_over,
  refused,
  waiting,
  with_mutation,
  type Draft,
  type Refusal,
  type Tables,
} from './offline_queue';
import { said, type Json, type Mutation, type MutationResult, type TeamApi } from './team_api';
import * as T from './texts';

export const TOKEN_KEY = 'veldor-wifi-secondary-token';
/** The account and profile of this launch's session, so a reload without network resumes it. */
export const SESSION_ACCOUNT_KEY = 'veldor-wifi-secondary-account';

export interface ClientDeps {
  api: TeamApi;
  /** Device preferences: the drafts of each account. */
  prefs: CheckedStore;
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
  /** Drafts waiting to be sent. */
  pending: number;
  /** Drafts the desktop refused, oldest first: "Non synchronisées". */
  unsynced: Draft[];
  /** What the person must know about the drafts (kept aside, not stored, sent again). */
  notice: string;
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
  /** The refused draft this change was edited from: it goes once the change is accepted or kept. */
  replaces?: string;
}

export interface SendOutcome {
  ok: boolean;
  record?: Json;
  horsLigne?: boolean;
  conflit?: boolean;
  message?: string;
}

function isJson(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function version_of(record: Json): number {
  const v = record.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

function refusal(answer: MutationResult, fallback: string, le: string): Refusal {
  return { raison: said(answer, fallback), statut: typeof answer.statut === 'number' ? answer.statut : null, le };
}

function without_refusal(draft: Draft): Draft {
  const { refus: _refus, ...rest } = draft;
  return rest;
}

function same_record(draft: Draft, table: string, id: string): boolean {
  return draft.table === table && draft.record?.id === id;
}

export class SecondaryClient {
  private current: ClientState;
  private base: Tables = {};
  // The desktop's revision of the copied tables: an unchanged one leaves the screens alone.
  private revision: number | null = null;
  private readonly listeners = new Set<(s: ClientState) => void>();
  private replaying: Promise<void> | null = null;
  // The signed-in account's drafts; null while nobody is signed in.
  private drafts: AccountDrafts | null = null;

  constructor(private readonly deps: ClientDeps) {
    this.current = {
      token: null,
      account: null,
      structure: overlay_structure(null),
      tables: {},
      online: true,
      pending: 0,
      unsynced: [],
      notice: '',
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

  // ---- The account's drafts -------------------------------------------------

  /** The account's drafts; none while nobody is signed in. */
  private load(): Draft[] {
    return this.drafts?.load() ?? [];
  }

  /** False when the device refused to keep the list (or must not overwrite it). */
  private save(drafts: readonly Draft[]): boolean {
    return this.drafts?.save(drafts) ?? false;
  }

  /** The counts and the "Non synchronisées" list follow the stored drafts. */
  private show(drafts: readonly Draft[], patch: Partial<ClientState> = {}): void {
    this.set({ pending: waiting(drafts).length, unsynced: refused(drafts), ...patch });
  }

  private overlaid(drafts: readonly Draft[]): Partial<ClientState> {
    return { tables: lay_over(this.base, waiting(drafts)), tablesVersion: this.current.tablesVersion + 1 };
  }

  // ---- Session --------------------------------------------------------------

  private open_drafts(account: Account): void {
    this.drafts = new AccountDrafts(this.deps.prefs, account, this.deps.now_iso, (notice) =>
      this.set({ notice: notice === 'mise_de_cote' ? T.QUEUE_SET_ASIDE : T.QUEUE_UNREADABLE_KEPT }),
    );
  }

  /**
   * At start-up: a token from earlier in this launch resumes the session with
   * a fresh snapshot. Only the desktop's 401 ends it; without an answer the
   * session goes on offline with the account this launch signed in.
   */
  async resume(): Promise<void> {
    const token = this.deps.launch.getItem(TOKEN_KEY);
    if (token === null || token === '') return;
    const answer = await this.deps.api.snapshot(token);
    if (answer.revoque === true) {
      this.deps.launch.removeItem(TOKEN_KEY);
      this.deps.launch.removeItem(SESSION_ACCOUNT_KEY);
      this.set({ message: said(answer, T.REFRESH_REVOKED) });
      return;
    }
    const account = answer.ok === true ? account_from_view(answer.compte) : null;
    if (account !== null) {
      this.open_drafts(account);
      this.set({ token });
      this.take_snapshot(answer);
      return;
    }
    const kept = this.kept_session();
    if (kept === null) {
      // The token stays: the next start-up tries again.
      this.set({ message: said(answer, T.NETWORK_DOWN) });
      return;
    }
    this.open_drafts(kept.account);
    this.base = {};
    for (const table of this.deps.moduleTables) this.base[table] = [];
    const drafts = this.load();
    this.show(drafts, {
      token,
      account: kept.account,
      structure: overlay_structure(kept.structure),
      online: false,
      message: '',
      ...this.overlaid(drafts),
    });
  }

  private kept_session(): { account: Account; structure: unknown } | null {
    const text = this.deps.launch.getItem(SESSION_ACCOUNT_KEY);
    if (text === null) return null;
    try {
      const parsed = JSON.parse(text) as { compte?: unknown; structure?: unknown };
      const account = account_from_view(parsed.compte);
      return account === null ? null : { account, structure: parsed.structure ?? null };
    } catch {
      return null;
    }
  }

  /** After a successful sign-in: the session starts with what the desktop sent. */
  signed_in(token: string, account: Account, structure: unknown): void {
    this.deps.launch.setItem(TOKEN_KEY, token);
    // What the desktop sent, never a secret: the hashes stay blank.
    const view = { ...account, sel_hex: '', pin_hash_hex: '', mot_de_passe_hash_hex: '' };
    this.deps.launch.setItem(SESSION_ACCOUNT_KEY, JSON.stringify({ compte: view, structure }));
    this.open_drafts(account);
    const drafts = this.load();
    this.show(drafts, { token, account, structure: overlay_structure(structure), message: '', online: true });
  }

  private take_snapshot(answer: Json): void {
    const patch: Partial<ClientState> = { online: true };
    if (answer.structure !== undefined) patch.structure = overlay_structure(answer.structure);
    const account = account_from_view(answer.compte);
    if (account !== null) patch.account = account;
    const revision = typeof answer.revision === 'number' ? answer.revision : null;
    const fresh = revision === null || revision !== this.revision;
    const drafts = this.load();
    if (isJson(answer.tables) && fresh) {
      this.revision = revision;
      const tables = answer.tables;
      this.base = {};
      for (const table of this.deps.moduleTables) {
        const rows = tables[table];
        this.base[table] = Array.isArray(rows) ? rows.filter(isJson) : [];
      }
      Object.assign(patch, this.overlaid(drafts));
    }
    this.show(drafts, patch);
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

  // ---- Sending --------------------------------------------------------------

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
    const edited = (drafts: Draft[]) => drafts.filter((d) => d.op_uuid !== input.replaces);

    const answer = await this.deps.api.mutate(token, mutation, false);
    if (answer.revoque === true) {
      const message = said(answer, T.SEND_REVOKED);
      this.end_locally(message);
      return { ok: false, message };
    }
    if (answer.horsLigne === true || answer.indisponible === true) {
      const offline = answer.horsLigne === true;
      const drafts = with_mutation(edited(this.load()), mutation);
      if (!this.save(drafts)) {
        if (offline) this.set({ online: false });
        return { ok: false, message: T.DRAFT_NOT_STORED };
      }
      this.show(drafts, {
        ...(offline ? { online: false } : {}),
        tables: lay_over(this.current.tables, [mutation]),
        tablesVersion: this.current.tablesVersion + 1,
      });
      const out: SendOutcome = { ok: true, horsLigne: true, message: offline ? T.SEND_QUEUED : T.SEND_KEPT(T.DESKTOP_UNAVAILABLE) };
      if (input.record !== undefined) out.record = input.record;
      return out;
    }
    if (answer.conflit === true && answer.current !== undefined && input.record !== undefined) {
      // Kept among the refused drafts until the conflict is settled, so "Reporter" loses nothing.
      const kept: Draft = { ...mutation, refus: refusal(answer, T.VERSION_CONFLICT, mutation.cree_le) };
      const drafts = with_mutation(edited(this.load()), kept);
      if (this.save(drafts)) this.show(drafts);
      this.deps.addConflicts([this.conflict(input.table, input.record, answer.current)]);
      return { ok: false, conflit: true, message: T.SEND_CONFLICT };
    }
    if (answer.ok === true) {
      if (input.replaces !== undefined) this.forget([input.replaces]);
      this.set({ online: true });
      await this.refresh_from_principal();
      const out: SendOutcome = { ok: true };
      const record = isJson(answer.record) ? answer.record : input.record;
      if (record !== undefined) out.record = record;
      return out;
    }
    // Refused while the person is there: the form keeps the values and shows why.
    return { ok: false, message: said(answer, T.SEND_REFUSED) };
  }

  private conflict(table: string, local: Json, distant: Json): ConflictEntry {
    return { table, id: String(local.id ?? ''), local, distant, source: 'wifi' };
  }

  /** Takes drafts out of the list once the desktop has them. */
  private forget(opUuids: readonly string[]): void {
    const gone = new Set(opUuids);
    const drafts = this.load();
    const rest = drafts.filter((d) => !gone.has(d.op_uuid));
    if (rest.length === drafts.length) return;
    if (this.save(rest)) this.show(rest);
    else this.set({ notice: T.QUEUE_WRITE_FAILED });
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
    const queue = waiting(this.load());
    if (token === null || queue.length === 0) return;
    const done = new Set<string>();
    const refusals = new Map<string, Refusal>();
    const conflicts: ConflictEntry[] = [];
    let wentThrough = true;
    for (const m of queue) {
      const answer: MutationResult = await this.deps.api.mutate(token, as_sent(m), m.force === true);
      if (answer.revoque === true) return this.end_locally(said(answer, T.MUTATION_REVOKED));
      if (answer.horsLigne === true) {
        wentThrough = false;
        this.set({ online: false });
        break;
      }
      if (answer.ok === true) {
        done.add(m.op_uuid);
        continue;
      }
      // Refused: kept, with the desktop's reason, for its author to decide.
      refusals.set(m.op_uuid, refusal(answer, T.SEND_REFUSED, this.deps.now_iso()));
      if (answer.conflit === true && answer.current !== undefined && m.record !== undefined) {
        conflicts.push(this.conflict(m.table, m.record, answer.current));
      }
    }
    // Read again: changes saved while the replay ran stay as they are.
    const rest = this.load()
      .filter((m) => !done.has(m.op_uuid))
      .map((m) => {
        const refus = refusals.get(m.op_uuid);
        return refus === undefined ? m : { ...m, refus };
      });
    if (this.save(rest)) this.show(rest);
    else if (done.size > 0 || refusals.size > 0) this.set({ notice: T.QUEUE_WRITE_FAILED });
    this.deps.addConflicts(conflicts);
    if (wentThrough) await this.refresh_from_principal();
  }

  /** The 4-second cycle and the "Synchroniser" button. */
  sync(): Promise<void> {
    return waiting(this.load()).length > 0 ? this.replay_offline_queue() : this.refresh_from_principal();
  }

  // ---- "Non synchronisées" --------------------------------------------------

  /** "Réessayer": the draft waits again and is sent at once, in its place in the list. */
  async retry(opUuid: string): Promise<void> {
    const drafts = this.load();
    if (!drafts.some((d) => d.op_uuid === opUuid)) return;
    const next = drafts.map((d) => (d.op_uuid === opUuid ? without_refusal(d) : d));
    if (!this.save(next)) return this.set({ notice: T.QUEUE_WRITE_FAILED });
    this.show(next, { notice: '' });
    // A replay already running read the list before this draft waited again.
    await this.replaying;
    await this.replay_offline_queue();
    const after = this.load().find((d) => d.op_uuid === opUuid);
    if (after === undefined && this.current.token !== null) this.set({ notice: T.UNSYNCED_SENT });
  }

  /** A confirmed "Abandonner": the one way a refused draft leaves this device unsent. */
  discard(opUuid: string): boolean {
    const drafts = this.load();
    const rest = drafts.filter((d) => d.op_uuid !== opUuid);
    if (rest.length === drafts.length) return true;
    if (!this.save(rest)) {
      this.set({ notice: T.QUEUE_WRITE_FAILED });
      return false;
    }
    this.show(rest, { notice: T.UNSYNCED_DISCARDED });
    return true;
  }

  dismiss_notice(): void {
    if (this.current.notice !== '') this.set({ notice: '' });
  }

  // ---- Ending ---------------------------------------------------------------

  /** "Déconnexion" and inactivity: the desktop is told, the token forgotten first. */
  async sign_out(message: string = T.SIGNED_OUT): Promise<void> {
    const token = this.current.token;
    this.end_locally(message);
    if (token !== null) await this.deps.api.logout(token);
  }

  /** A revocation seen in an answer: the same as signing out, without telling the desktop. The drafts stay for their author. */
  end_locally(message: string): void {
    this.deps.launch.removeItem(TOKEN_KEY);
    this.deps.launch.removeItem(SESSION_ACCOUNT_KEY);
    this.base = {};
    this.revision = null;
    this.drafts = null;
    this.set({
      token: null,
      account: null,
      tables: {},
      pending: 0,
      unsynced: [],
      notice: '',
      message,
      tablesVersion: this.current.tablesVersion + 1,
    });
  }

  // ---- Conflict window ------------------------------------------------------

  /**
   * The user's choice on a Wi-Fi conflict. "Local" is forced onto the desktop;
   * when the desktop cannot be reached it waits among the drafts, still
   * forced. A refusal keeps the conflict open (ResolutionRefused).
   */
  async resolve_conflict(entry: ConflictEntry, choice: ConflictChoice): Promise<string> {
    const token = this.current.token;
    if (token === null) throw new ResolutionRefused(T.NO_SESSION);
    if (choice === 'local') {
      const mutation: Mutation = {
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
        throw new ResolutionRefused(message);
      }
      if (answer.horsLigne === true || answer.indisponible === true) {
        const drafts = [...this.load().filter((d) => !same_record(d, entry.table, entry.id)), { ...mutation, force: true }];
        if (!this.save(drafts)) throw new ResolutionRefused(T.DRAFT_NOT_STORED);
        this.show(drafts, { ...(answer.horsLigne === true ? { online: false } : {}), ...this.overlaid(drafts) });
        return answer.horsLigne === true ? T.SEND_QUEUED : T.SEND_KEPT(T.DESKTOP_UNAVAILABLE);
      }
      if (answer.ok !== true) throw new ResolutionRefused(said(answer, T.SEND_REFUSED));
    }
    this.drop_queued(entry);
    await this.refresh_from_principal();
    return resolved_message(entry.id, choice);
  }

  /** The record's drafts are settled by the choice, refused ones included. */
  private drop_queued(entry: ConflictEntry): void {
    const drafts = this.load();
    const rest = drafts.filter((d) => !same_record(d, entry.table, entry.id));
    if (rest.length === drafts.length) return;
    if (!this.save(rest)) throw new ResolutionRefused(T.QUEUE_WRITE_FAILED);
    this.show(rest, this.overlaid(rest));
  }
}
