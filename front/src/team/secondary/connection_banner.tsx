// The band above the header while a collaborator is signed in: online or
// offline, who, how many changes wait, and the two session buttons.
import * as T from './texts';

export interface BannerProps {
  online: boolean;
  name: string;
  roleLabel: string;
  pending: number;
  /** Drafts the desktop refused, listed under the band. */
  unsynced: number;
  onSync(): void;
  onSignOut(): void;
}

export function ConnectionBanner(p: BannerProps) {
  return (
    <div class={p.online ? 'banner banner--wifi' : 'banner banner--wifi is-offline'} role="status">
      <span class="banner__text">
        {p.online ? T.ONLINE : T.OFFLINE} · {p.name} ({p.roleLabel})
        {p.pending > 0 && (
          <>
            {' '}
            <strong>{T.PENDING(p.pending)}</strong>
          </>
        )}
        {p.unsynced > 0 && (
          <>
            {' '}
            <strong class="banner__unsynced">{T.UNSYNCED_COUNT(p.unsynced)}</strong>
          </>
        )}
      </span>
      <span class="banner__buttons">
        <button type="button" class="button button--small" onClick={p.onSync}>
          {T.SYNC}
        </button>
        <button type="button" class="button button--small" onClick={p.onSignOut}>
          {T.SIGN_OUT}
        </button>
      </span>
    </div>
  );
}
