// "À propos": the application's icon, name, version and purpose.
import { Icon } from '../shell/icon';
import { useShell } from '../shell/shell_context';
import { APP_VERSION } from '../shell/texts';
import * as H from './help_texts';
import { UPDATES_NAME } from './help_texts';

export function AboutScreen() {
  const shell = useShell();
  return (
    <section class="page about-page" aria-labelledby="about-title">
      <header class="page-head--row about-head">
        <div class="about-head__id">
          <img class="about-icon" src="favicon.svg" alt={H.APP_ICON_NAME} width={58} height={58} />
          <div class="page-head">
            <h1 id="about-title">{H.ABOUT_HEADING}</h1>
            <p class="page-subtitle">{H.PUBLIC_VERSION(APP_VERSION)}</p>
          </div>
        </div>
        {!shell.secondary && (
          <button type="button" class="button" onClick={() => shell.goToScreen('mises_a_jour')}>
            <Icon name="rafraichir" size={18} />
            <span>{UPDATES_NAME}</span>
          </button>
        )}
      </header>
      <article class="card about-card">
        <p>{H.PURPOSE}</p>
        <p class="about-version">
          <strong>{H.PUBLIC_VERSION_LABEL}</strong> {APP_VERSION}
        </p>
      </article>
    </section>
  );
}
