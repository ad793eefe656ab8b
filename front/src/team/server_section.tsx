// The Wi-Fi sharing part of the team screen: the team report, the server's
// badge and main button, the screen's last message and the connected devices.
import { role_label } from '../accounts/roles';
import type { ModuleDef } from '../core';
import type { SetAsideChange } from './handover';
import { SetAsideList } from './set_aside_list';
import type { ServerStatus, TeamSession } from './server_status';
import type { TeamMessage } from './team_host';
import * as T from './texts';

function local_time(ms: number): string {
  return new Date(ms).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit', second: '2-digit' });
}

function device_label(s: TeamSession): string {
  return `${s.identifiant} (${s.device_label})`;
}

function DevicesBox({ sessions, onRevoke }: { sessions: readonly TeamSession[]; onRevoke(s: TeamSession): void }) {
  return (
    <section class="team-devices" aria-labelledby="team-devices-title">
      <h3 id="team-devices-title">{T.DEVICES_TITLE(sessions.length)}</h3>
      {sessions.length === 0 ? (
        <p class="team-devices__empty">{T.NO_DEVICE}</p>
      ) : (
        <div class="table-frame">
          <table class="journal-table team-table">
            <thead>
              <tr>
                {T.DEVICE_COLUMNS.map((c) => (
                  <th key={c} scope="col">{c}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {sessions.map((s) => (
                <tr key={s.token}>
                  <td data-label={T.DEVICE_COLUMNS[0]}>{`${s.nom_complet} (${s.identifiant})`}</td>
                  <td data-label={T.DEVICE_COLUMNS[1]}>{role_label(s.role)}</td>
                  <td data-label={T.DEVICE_COLUMNS[2]}>{s.device_label}</td>
                  <td data-label={T.DEVICE_COLUMNS[3]} class="is-mono">{local_time(s.derniere_activite_ms)}</td>
                  <td data-label={T.DEVICE_COLUMNS[4]}>
                    <button type="button" class="button button--danger button--small" onClick={() => onRevoke(s)}>
                      {T.REVOKE_DEVICE}
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

export function ServerSection(p: {
  status: ServerStatus;
  message: TeamMessage | null;
  problem: string | null;
  setAside: readonly SetAsideChange[];
  modules: readonly ModuleDef[];
  busy: boolean;
  onToggle(): void;
  onRetry(entry: SetAsideChange): void;
  onDiscard(entry: SetAsideChange): void;
  onPreview(): void;
  onPrint(): void;
  onRevoke(token: string, label: string): void;
}) {
  const { status } = p;
  return (
    <section class="card team-section" aria-labelledby="team-server-title">
      <div class="team-section__head">
        <h2 id="team-server-title">{T.TEAM_HEADING}</h2>
        <div class="team-section__docs">
          <button type="button" class="button button--small" onClick={p.onPreview}>{T.PREVIEW_PDF}</button>
          <button type="button" class="button button--small" onClick={p.onPrint}>{T.PRINT}</button>
        </div>
      </div>
      <p class="page-subtitle">{T.TEAM_INTRO}</p>
      <div class="team-server-row">
        <span class={status.actif ? 'team-badge team-badge--on' : 'team-badge'} role="status">
          {status.actif ? T.BADGE_ACTIVE(status.url_base) : T.BADGE_STOPPED}
        </span>
        <button
          type="button"
          class={status.actif ? 'button button--danger' : 'button button--primary'}
          disabled={p.busy}
          onClick={p.onToggle}
        >
          {status.actif ? T.STOP : T.START}
        </button>
      </div>
      {p.message !== null && (
        <p class={p.message.error ? 'message message--error' : 'message message--ok'} role="status">
          {p.message.text}
        </p>
      )}
      {status.erreur_ecriture !== undefined && (
        <p class="message message--error" role="alert">
          {T.STATE_WRITE_ERROR(status.erreur_ecriture)}
        </p>
      )}
      {status.fichier_etat_ecarte !== undefined && (
        <p class="message message--error" role="alert">
          {T.STATE_SET_ASIDE(status.fichier_etat_ecarte, status.sections_etat_ecartees ?? [])}
        </p>
      )}
      {p.problem !== null && (
        <p class="message message--error" role="alert">
          {p.problem}
        </p>
      )}
      <SetAsideList entries={p.setAside} modules={p.modules} busy={p.busy} onRetry={p.onRetry} onDiscard={p.onDiscard} />
      {status.actif && <DevicesBox sessions={status.sessions} onRevoke={(s) => p.onRevoke(s.token, device_label(s))} />}
    </section>
  );
}
