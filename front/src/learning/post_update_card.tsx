// The card at the top of the dashboard after an upgrade, until acknowledged.
import { useShell } from '../shell/shell_context';
import { CLOSE, INSTALLED_CARD_TEXT, INSTALLED_CARD_TITLE, READ_NOTES } from './texts';

export function PostUpdateCard() {
  const { postUpdateVersion, acknowledgePostUpdate, goToScreen } = useShell();
  if (postUpdateVersion === null) return null;
  return (
    <section class="card post-update-card" aria-labelledby="post-update-title">
      <h2 id="post-update-title">{INSTALLED_CARD_TITLE(postUpdateVersion)}</h2>
      <p>{INSTALLED_CARD_TEXT}</p>
      <div class="actions-row">
        <button
          type="button"
          class="button button--primary"
          onClick={() => {
            acknowledgePostUpdate();
            goToScreen('mises_a_jour');
          }}
        >
          {READ_NOTES}
        </button>
        <button type="button" class="button" onClick={acknowledgePostUpdate}>
          {CLOSE}
        </button>
      </div>
    </section>
  );
}
