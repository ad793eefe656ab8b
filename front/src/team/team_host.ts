// Team hosting on the principal device: the team server's displayed status,
// its start and stop, the snapshot published to it, the pull of
// collaborators' changes into the record store, and the revocation of a
// device. One instance per launch; the team screen shows its view.
import type { Structure } from '../accounts/account_store';
import { read_invitations } from '../accounts/invitations';
import { join_link, type Invitation } from '../core';
import type { ConflictEntry } from '../exchange/conflict_queue';
import { hostPresent, invoke } from '../host';
import { store_modules } from '../store/db';
import { append_journal } from '../store/journal';
import * as T from './texts';
import {
  drop_pending,
  drop_set_aside,
  forget_applied,
  op_of,
  read_applied,
  read_pending,
  read_set_aside,
  set_aside,
  type Change,
  type SetAsideChange,
} from './handover';
import { apply_change, read_pull, type Applied } from './pull';
import { initial_status, read_status, type ServerStatus } from './server_status';
import { take_server_accounts, take_server_invitations } from './server_lists';
import { build_snapshot, type Snapshot } from './snapshot';

/** Collaborators' changes are pulled this often while the server runs. */
export const PULL_INTERVAL_MS = 2000;
/** Pulls in a row whose store write of one change failed before it is set aside. */
export const STORE_ATTEMPTS = 3;
/** How long stopping the server waits for the last changes to be stored. */
export const STOP_DEADLINE_MS = 10_000;
const DEFAULT_USER = 'proprietaire';

export interface TeamHostDeps {
  /** The signed-in identifiant; '' when nobody is. */
  signedIn(): string;
  /** The organisation profile in memory. */
  structure(): Structure;
  /** Collaborators' changes reached the store: recount, reload lists. */
  onDataChanged(): void | Promise<void>;
  /** A collaborator's change made from a version the registers no longer hold. */
  addConflicts(entries: ConflictEntry[]): void;
}

export interface TeamMessage {
  text: string;
  error: boolean;
}

export interface TeamView {
  status: ServerStatus;
  /** The invitation shown on the team screen, for the rest of the launch. */
  shown: Invitation | null;
  message: TeamMessage | null;
  /** What keeps collaborators' changes from the registers or the server's copy from being current; null once it works. */
  problem: string | null;
  /** Collaborators' changes the registers could not take, kept for the owner. */
  setAside: SetAsideChange[];
  /** Grows each time accounts changed outside the team screen (a pull). */
  accountsVersion: number;
}

export function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

type Failure = (detail: string) => string;

/** A step of a pull whose failure names its stage for the owner. */
async function step<R>(failure: Failure, work: () => Promise<R>): Promise<R> {
  try {
    return await work();
  } catch (cause) {
    throw new Error(failure(error_text(cause)), { cause });
  }
}

function time_out(ms: number): Promise<'timeout'> {
  return new Promise((resolve) => setTimeout(() => resolve('timeout'), ms));
}

export class TeamHost {
  private view: TeamView = {
    status: initial_status(),
    shown: null,
    message: null,
    problem: null,
    setAside: [],
    accountsVersion: 0,
  };
  private readonly listeners = new Set<() => void>();
  /** The pull under way: triggers meanwhile share it. */
  private pulling: Promise<boolean> | null = null;
  /** Failed store writes per change, for this launch. */
  private readonly attempts = new Map<string, number>();
  /** The invitation list as last known, for a snapshot made before any is stored. */
  private invitations: Invitation[] = [];

  constructor(private readonly deps: TeamHostDeps) {}

  get(): TeamView {
    return this.view;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private update(patch: Partial<TeamView>): void {
    this.view = { ...this.view, ...patch };
    for (const listener of this.listeners) listener();
  }

  setMessage(text: string, error = false): void {
    this.update({ message: text === '' ? null : { text, error } });
  }

  show(invitation: Invitation): void {
    this.update({ shown: invitation });
  }

  running(): boolean {
    return this.view.status.actif && hostPresent();
  }

  /** Join links point at the team server while it runs, else at the page's own address. */
  base_address(): string {
    if (this.view.status.actif && this.view.status.url_base !== '') return this.view.status.url_base;
    return typeof location === 'undefined' ? '' : `${location.protocol}//${location.host}`;
  }

  private user(): string {
    return this.deps.signedIn() || DEFAULT_USER;
  }

  /** At start-up: the stored invitations, the set-aside changes, and the host's own view of its server (the initial status stays on failure). */
  async load_status(): Promise<void> {
    this.invitations = (await read_invitations().catch(() => undefined)) ?? [];
    await this.refresh_set_aside().catch((cause: unknown) => this.update({ problem: T.STORE_FAILED(error_text(cause)) }));
    if (!hostPresent()) return;
    try {
      this.update({ status: read_status(await invoke('etat_serveur_wifi', {})) });
    } catch (cause) {
      console.error(cause);
    }
  }

  /** Sends the record store's data to the server; a refusal is thrown with its French text. */
  async publish_snapshot(): Promise<void> {
    if (!this.running()) return;
    await step(T.PUBLISH_FAILED, async () => {
      await invoke('maj_snapshot_wifi', { snapshotJson: JSON.stringify(await this.snapshot()) });
    });
  }

  private snapshot(): Promise<Snapshot> {
    return build_snapshot({ structure: this.deps.structure(), invitations: this.invitations });
  }

  /** After accounts, invitations or the profile changed: the server gets them at once, then the waiting changes are taken. */
  async changed(): Promise<void> {
    if (!this.running()) return;
    try {
      await this.publish_snapshot();
    } catch (cause) {
      this.update({ problem: error_text(cause) });
    }
    await this.pull_and_apply();
  }

  /**
   * Takes the collaborators' changes into the record store. Answers true when
   * everything the server handed over is in the registers or set aside and
   * the server has the registers' data again; otherwise the reason is shown.
   */
  pull_and_apply(): Promise<boolean> {
    if (!this.running()) return Promise.resolve(false);
    this.pulling ??= this.pull_once(false).finally(() => {
      this.pulling = null;
    });
    return this.pulling;
  }

  private async pull_once(stopped: boolean): Promise<boolean> {
    try {
      const pulled = await step(T.PULL_FAILED, async () => read_pull(await invoke('tirer_mutations_wifi', {})));
      if (!stopped) {
        this.update({
          status: {
            ...this.view.status,
            sessions: pulled.sessions ?? this.view.status.sessions,
            revision: pulled.revision ?? this.view.status.revision,
          },
        });
      }
      const tables = new Set((await store_modules()).map((m) => m.table));
      // What an earlier version of this device took without applying goes first.
      const earlier = await step(T.STORE_FAILED, read_pending);
      const fromEarlier = await this.apply_all(earlier, tables, async (ops) => {
        await drop_pending(ops);
        await forget_applied(ops);
      });
      const fromServer = fromEarlier.blocked ? { applied: 0, blocked: true } : await this.apply_all(pulled.mutations, tables, (ops) => this.acknowledge(ops));

      let accountsChanged = false;
      if (pulled.comptes_maj !== null) {
        const server = pulled.comptes_maj;
        accountsChanged = await step(T.STORE_FAILED, () => take_server_accounts(server));
      }
      if (pulled.invitations_maj !== null) {
        const server = pulled.invitations_maj;
        this.invitations = await step(T.STORE_FAILED, () => take_server_invitations(server, this.invitations));
      }
      if (accountsChanged) this.update({ accountsVersion: this.view.accountsVersion + 1 });
      if (fromEarlier.applied + fromServer.applied > 0) await this.deps.onDataChanged();
      await this.refresh_set_aside();
      // The server's copy keeps what is still waiting on its side; ours now has the rest.
      if (!stopped) await this.publish_snapshot();
      if (fromEarlier.blocked || fromServer.blocked) return false;
      if (this.view.problem !== null) this.update({ problem: null });
      return true;
    } catch (cause) {
      this.update({ problem: error_text(cause) });
      return false;
    }
  }

  /**
   * Applies `changes` in order; those written or set aside are then `done`,
   * together. A store failure stops the run, so the rest keeps its order,
   * until the same change has failed STORE_ATTEMPTS times: it is then set aside.
   */
  private async apply_all(
    changes: readonly Change[],
    tables: ReadonlySet<string>,
    done: (ops: ReadonlySet<string>) => Promise<void>,
  ): Promise<{ applied: number; blocked: boolean }> {
    let applied = 0;
    const finished = new Set<string>();
    const conflicts: ConflictEntry[] = [];
    const written = await step(T.STORE_FAILED, read_applied);
    try {
      for (const change of changes) {
        const op = op_of(change);
        let outcome: Applied;
        try {
          outcome = await apply_change(change, tables, written);
        } catch (cause) {
          const reason = error_text(cause);
          const failures = (this.attempts.get(op) ?? 0) + 1;
          this.attempts.set(op, failures);
          if (failures < STORE_ATTEMPTS) {
            this.update({ problem: T.STORE_FAILED(reason) });
            return { applied, blocked: true };
          }
          await step(T.STORE_FAILED, () => set_aside(change, reason, false));
          this.attempts.delete(op);
          finished.add(op);
          continue;
        }
        this.attempts.delete(op);
        if (outcome.kind === 'conflict') {
          await step(T.STORE_FAILED, () => set_aside(change, T.CONFLICT_REASON, true));
          conflicts.push(outcome.entry);
        }
        if (outcome.kind === 'applied') applied++;
        finished.add(op);
      }
      return { applied, blocked: false };
    } finally {
      this.deps.addConflicts(conflicts);
      if (finished.size > 0) await done(finished);
    }
  }

  private async acknowledge(ops: ReadonlySet<string>): Promise<void> {
    const known = [...ops].filter((op) => op !== '');
    if (known.length === 0) return;
    // Refused, the change stays on the server and comes again: taking it twice does nothing.
    await step(T.PULL_FAILED, () => invoke('acquitter_mutations_wifi', { opUuids: known }));
    await step(T.STORE_FAILED, () => forget_applied(ops));
  }

  private async refresh_set_aside(): Promise<void> {
    this.update({ setAside: await read_set_aside() });
  }

  /** "Réessayer" on a set-aside change: written now, or its conflict opened again. */
  async retry_set_aside(entry: SetAsideChange): Promise<void> {
    let outcome: Applied;
    try {
      const tables = new Set((await store_modules()).map((m) => m.table));
      outcome = await apply_change(entry.change, tables, new Set());
      if (outcome.kind === 'conflict') {
        this.deps.addConflicts([outcome.entry]);
        return this.setMessage(T.RETRY_CONFLICT);
      }
      const op = op_of(entry.change);
      await drop_set_aside((a) => op_of(a.change) === op);
    } catch (cause) {
      // Nothing changed: the change stays set aside, as it was.
      return this.setMessage(T.STORE_FAILED(error_text(cause)), true);
    }
    this.setMessage(T.RETRY_APPLIED);
    if (outcome.kind === 'applied') await this.deps.onDataChanged();
    try {
      await this.refresh_set_aside();
      await this.publish_snapshot();
    } catch (cause) {
      this.update({ problem: error_text(cause) });
    }
  }

  /** "Confirmer l'abandon" on a set-aside change. */
  async discard_set_aside(entry: SetAsideChange): Promise<void> {
    try {
      const op = op_of(entry.change);
      await drop_set_aside((a) => op_of(a.change) === op);
      await this.refresh_set_aside();
      this.setMessage(T.DISCARDED);
    } catch (cause) {
      this.setMessage(T.STORE_FAILED(error_text(cause)), true);
    }
  }

  /** A Wi-Fi conflict settled in the conflict window: the record's set-aside changes are done with. */
  async conflict_resolved(entry: ConflictEntry): Promise<void> {
    if (entry.source !== 'wifi') return;
    const same_record = (a: SetAsideChange) => {
      const record = a.change.record;
      return a.conflit && a.change.table === entry.table && typeof record === 'object' && record !== null && (record as { id?: unknown }).id === entry.id;
    };
    try {
      await drop_set_aside(same_record);
      await this.refresh_set_aside();
    } catch (cause) {
      this.update({ problem: T.STORE_FAILED(error_text(cause)) });
    }
  }

  /** The team screen's main button. */
  async toggle_server(): Promise<void> {
    if (!hostPresent()) return this.setMessage(T.NATIVE_ONLY, true);
    if (this.view.status.actif) return this.stop_server();
    try {
      const snapshot = await this.snapshot();
      // Port 0: the host's sharing port, 47820 unless the machine names another.
      const answer = await invoke('demarrer_serveur_wifi', { snapshotJson: JSON.stringify(snapshot), port: 0 });
      const status = read_status(answer);
      const shown = this.view.shown;
      // The shown invitation now points at the server; the stored list keeps its link.
      const relinked =
        shown !== null && status.url_base !== '' ? { ...shown, lien_local: join_link(status.url_base, shown.code) } : shown;
      this.update({ status, shown: relinked });
      await append_journal({ utilisateur: this.user(), action: 'DEMARRAGE_WIFI_LOCAL', cible: status.url_base, details: 'actif' });
      this.setMessage(T.STARTED(status.url_base));
      // Changes kept by the server since sharing last stopped come in at once.
      void this.pull_and_apply();
    } catch (cause) {
      this.setMessage(T.TOGGLE_FAILED(error_text(cause)), true);
    }
  }

  /**
   * What the phones were told is saved is stored first; then the server
   * stops, and whatever arrived in between is taken too (the server keeps
   * it otherwise, for the next start).
   */
  private async stop_server(): Promise<void> {
    const stored = await Promise.race([
      (async () => {
        await this.pulling;
        return this.pull_and_apply();
      })(),
      time_out(STOP_DEADLINE_MS),
    ]);
    if (stored !== true) {
      const reason = stored === 'timeout' ? T.STOP_TOO_LONG : (this.view.problem ?? '');
      return this.setMessage(T.STOP_REFUSED(reason).trim(), true);
    }
    try {
      await invoke('arreter_serveur_wifi', {});
    } catch (cause) {
      return this.setMessage(T.TOGGLE_FAILED(error_text(cause)), true);
    }
    this.update({ status: initial_status() });
    const late = await this.pull_once(true);
    try {
      await append_journal({ utilisateur: this.user(), action: 'ARRET_WIFI_LOCAL', cible: 'serveur_lan', details: 'arrete' });
    } catch (cause) {
      return this.setMessage(T.TOGGLE_FAILED(error_text(cause)), true);
    }
    if (late) return this.setMessage(T.STOPPED);
    this.setMessage(T.STOPPED_WITH_LATE(this.view.problem ?? ''), true);
  }

  /** Ends one collaborator's session at once. */
  async revoke_device(token: string, label: string): Promise<void> {
    try {
      await invoke('revoquer_session_wifi', { token });
    } catch (cause) {
      return this.setMessage(T.REVOKE_FAILED(error_text(cause)), true);
    }
    const sessions = this.view.status.sessions.filter((s) => s.token !== token);
    this.update({ status: { ...this.view.status, sessions } });
    try {
      await append_journal({
        utilisateur: this.user(),
        action: 'REVOCATION_APPAREIL_WIFI',
        cible: label,
        details: token.slice(0, 10),
      });
    } catch (cause) {
      console.error(cause);
      return this.setMessage(T.ACTION_FAILED, true);
    }
    this.setMessage(T.DEVICE_REVOKED(label));
  }
}
