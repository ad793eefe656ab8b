// Team hosting on the principal device: the team server's displayed status,
// its start and stop, the snapshot published to it, the pull of
// collaborators' changes into the record store, and the revocation of a
// device. One instance per launch; the team screen shows its view.
import type { Account, Structure } from '../accounts/account_store';
import { read_invitations, replace_invitations } from '../accounts/invitations';
import { join_link, type Invitation } from '../core';
import { hostPresent, invoke } from '../host';
import { store_modules } from '../store/db';
import { append_journal } from '../store/journal';
import * as T from './texts';
import { apply_changes, read_pending, read_pull, store_accounts, store_pending } from './pull';
import { DEFAULT_PORT, initial_status, read_status, type ServerStatus } from './server_status';
import { build_snapshot, type Snapshot } from './snapshot';

/** Collaborators' changes are pulled this often while the server runs. */
export const PULL_INTERVAL_MS = 2000;
const DEFAULT_USER = 'proprietaire';

export interface TeamHostDeps {
  /** The signed-in identifiant; '' when nobody is. */
  signedIn(): string;
  /** The organisation profile in memory. */
  structure(): Structure;
  /** Collaborators' changes reached the store: recount, reload lists. */
  onDataChanged(): void | Promise<void>;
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
  /** Grows each time accounts changed outside the team screen (a pull). */
  accountsVersion: number;
}

/** `base` with each of `changes` replacing the member of the same id, or added after them. */
function merged_by_id(base: readonly Account[], changes: readonly Account[]): Account[] {
  const byId = new Map(base.map((a) => [a.id, a]));
  for (const account of changes) byId.set(account.id, account);
  return [...byId.values()];
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

export class TeamHost {
  private view: TeamView = { status: initial_status(), shown: null, message: null, accountsVersion: 0 };
  private readonly listeners = new Set<() => void>();
  private pulling = false;
  /** Changes handed over by the server and not yet applied; the meta row keeps them across launches. */
  private carry: unknown[] = [];
  /** The invitation list as last known, for a snapshot made before any is stored. */
  private invitations: Invitation[] = [];
  /** Accounts and invitations pulled from the server that the store has not taken yet. */
  private unsavedAccounts: Account[] = [];
  private unsavedInvitations: Invitation[] | null = null;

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

  /** At start-up: the stored invitations, and the host's own view of its server (the initial status stays on failure). */
  async load_status(): Promise<void> {
    this.invitations = (await read_invitations().catch(() => undefined)) ?? [];
    if (!hostPresent()) return;
    try {
      this.update({ status: read_status(await invoke('etat_serveur_wifi', {})) });
    } catch (cause) {
      console.error(cause);
    }
  }

  async publish_snapshot(): Promise<void> {
    if (!this.running()) return;
    await invoke('maj_snapshot_wifi', { snapshotJson: JSON.stringify(await this.snapshot()) });
  }

  // Pulled accounts and invitations not yet stored still win over the store's copy,
  // so a snapshot never takes back a collaborator's new credentials.
  private async snapshot(): Promise<Snapshot> {
    const snapshot = await build_snapshot({ structure: this.deps.structure(), invitations: this.invitations });
    return {
      ...snapshot,
      comptes: merged_by_id(snapshot.comptes, this.unsavedAccounts),
      invitations: this.unsavedInvitations ?? snapshot.invitations,
    };
  }

  /** After accounts or the profile changed: the server gets them at once, then the pending changes are taken. */
  async changed(): Promise<void> {
    if (!this.running()) return;
    try {
      await this.publish_snapshot();
    } catch (cause) {
      console.error(cause);
    }
    await this.pull_and_apply();
  }

  /** Takes the collaborators' changes into the record store; failures end the run silently. */
  async pull_and_apply(): Promise<void> {
    if (!this.running() || this.pulling) return;
    this.pulling = true;
    try {
      const pulled = read_pull(await invoke('tirer_mutations_wifi', {}));
      // The server forgets what it hands over: accounts and invitations wait here until stored.
      this.unsavedAccounts = merged_by_id(this.unsavedAccounts, pulled.comptes_maj ?? []);
      this.unsavedInvitations = pulled.invitations_maj ?? this.unsavedInvitations;
      this.update({
        status: {
          ...this.view.status,
          sessions: pulled.sessions ?? this.view.status.sessions,
          revision: pulled.revision ?? this.view.status.revision,
        },
      });

      // What an earlier run could not apply goes first, in the order received.
      const earlier = this.carry.length > 0 ? this.carry : await read_pending().catch(() => []);
      const queue = [...earlier, ...pulled.mutations];
      if (pulled.mutations.length > 0) {
        this.carry = queue;
        await store_pending(queue).catch((cause: unknown) => console.error(cause));
      }
      const tables = new Set((await store_modules()).map((m) => m.table));
      const { applied, rest } = await apply_changes(queue, tables);
      if (queue.length > 0) {
        this.carry = rest;
        await store_pending(rest).catch((cause: unknown) => console.error(cause));
      }
      if (applied > 0) await this.deps.onDataChanged();

      if (this.unsavedAccounts.length > 0) {
        await store_accounts(this.unsavedAccounts);
        this.unsavedAccounts = [];
        this.update({ accountsVersion: this.view.accountsVersion + 1 });
      }
      if (this.unsavedInvitations !== null) {
        await replace_invitations(this.unsavedInvitations);
        this.invitations = this.unsavedInvitations;
        this.unsavedInvitations = null;
      }
      // A snapshot now would lack the changes the store refused; the next run tries again.
      if (rest.length > 0) return;
      await this.publish_snapshot();
    } catch (cause) {
      console.error(cause);
    } finally {
      this.pulling = false;
    }
  }

  /** The team screen's main button. */
  async toggle_server(): Promise<void> {
    if (!hostPresent()) return this.setMessage(T.NATIVE_ONLY, true);
    try {
      if (this.view.status.actif) {
        await invoke('arreter_serveur_wifi', {});
        this.update({ status: initial_status() });
        await append_journal({ utilisateur: this.user(), action: 'ARRET_WIFI_LOCAL', cible: 'serveur_lan', details: 'arrete' });
        return this.setMessage(T.STOPPED);
      }
      const snapshot = await this.snapshot();
      const answer = await invoke('demarrer_serveur_wifi', { snapshotJson: JSON.stringify(snapshot), port: DEFAULT_PORT });
      const status = read_status(answer);
      const shown = this.view.shown;
      // The shown invitation now points at the server; the stored list keeps its link.
      const relinked =
        shown !== null && status.url_base !== '' ? { ...shown, lien_local: join_link(status.url_base, shown.code) } : shown;
      this.update({ status, shown: relinked });
      await append_journal({ utilisateur: this.user(), action: 'DEMARRAGE_WIFI_LOCAL', cible: status.url_base, details: 'actif' });
      this.setMessage(T.STARTED(status.url_base));
    } catch (cause) {
      this.setMessage(T.TOGGLE_FAILED(error_text(cause)), true);
    }
  }

  /** Ends one collaborator's session at once. */
  async revoke_device(token: string, label: string): Promise<void> {
    try {
      await invoke('revoquer_session_wifi', { token });
      await append_journal({
        utilisateur: this.user(),
        action: 'REVOCATION_APPAREIL_WIFI',
        cible: label,
        details: token.slice(0, 10),
      });
      const sessions = this.view.status.sessions.filter((s) => s.token !== token);
      this.update({ status: { ...this.view.status, sessions } });
      this.setMessage(T.DEVICE_REVOKED(label));
    } catch (cause) {
      console.error(cause);
      this.setMessage(T.ACTION_FAILED, true);
    }
  }
}
