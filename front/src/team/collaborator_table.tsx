// Every account of the device with its role, first access and status; the
// owner's row offers nothing but "Maître".
import type { Account } from '../accounts/account_store';
import { OWNER_ROLE } from '../accounts/account_store';
import { role_label } from '../accounts/roles';
import * as T from './texts';

export function first_access_text(a: Account): string {
  if (a.role === OWNER_ROLE) return T.NO_FIRST_ACCESS;
  return a.premier_acces === true ? T.FIRST_ACCESS_PENDING : T.FIRST_ACCESS_DONE;
}

export function CollaboratorTable(p: {
  accounts: readonly Account[];
  busy: boolean;
  onInvite(a: Account): void;
  onSetActive(a: Account, actif: boolean): void;
}) {
  return (
    <section class="card team-section" aria-labelledby="team-table-title">
      <h2 id="team-table-title">{T.TABLE_NAME}</h2>
      <div class="table-frame">
        <table class="journal-table team-table">
          <thead>
            <tr>
              {T.TABLE_COLUMNS.map((c) => (
                <th key={c} scope="col">{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {p.accounts.map((a) => {
              const owner = a.role === OWNER_ROLE;
              const active = a.actif === true;
              return (
                <tr key={a.id}>
                  <td data-label={T.TABLE_COLUMNS[0]} class="is-mono">{a.identifiant}</td>
                  <td data-label={T.TABLE_COLUMNS[1]}>{a.nom_complet}</td>
                  <td data-label={T.TABLE_COLUMNS[2]}>{role_label(a.role)}</td>
                  <td data-label={T.TABLE_COLUMNS[3]}>
                    {owner ? (
                      T.NO_FIRST_ACCESS
                    ) : (
                      <span class={a.premier_acces === true ? 'ws-badge ws-badge--orange' : 'ws-badge ws-badge--vert'}>
                        {first_access_text(a)}
                      </span>
                    )}
                  </td>
                  <td data-label={T.TABLE_COLUMNS[4]}>
                    <span class={active ? 'ws-badge ws-badge--vert' : 'ws-badge ws-badge--rouge'}>
                      {active ? T.STATUS_ACTIVE : T.STATUS_REVOKED}
                    </span>
                  </td>
                  <td data-label={T.TABLE_COLUMNS[5]}>
                    {owner ? (
                      <span class="team-owner">{T.OWNER_ACTION}</span>
                    ) : (
                      <div class="team-actions">
                        {active && (
                          <button type="button" class="button button--small" disabled={p.busy} onClick={() => p.onInvite(a)}>
                            {T.INVITE}
                          </button>
                        )}
                        {active ? (
                          <button type="button" class="button button--danger button--small" disabled={p.busy} onClick={() => p.onSetActive(a, false)}>
                            {T.REVOKE}
                          </button>
                        ) : (
                          <button type="button" class="button button--small" disabled={p.busy} onClick={() => p.onSetActive(a, true)}>
                            {T.REACTIVATE}
                          </button>
                        )}
                      </div>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
