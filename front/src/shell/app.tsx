// The application frame: header, then the loading text, the start-up error
// or the dashboard once the rules core is ready.
import { useEffect, useState } from 'preact/hooks';
import { CoreError, loadCore } from '../core';
import { Dashboard, dashboardModules, type DashboardModule } from './dashboard';
import { APP_NAME, LOADING, UNEXPECTED } from './texts';

type StartState =
  | { etat: 'chargement' }
  | { etat: 'pret'; modules: DashboardModule[] }
  | { etat: 'erreur'; message: string };

export function App() {
  const [state, setState] = useState<StartState>({ etat: 'chargement' });

  useEffect(() => {
    let live = true;
    loadCore()
      .then(() => dashboardModules())
      .then(
        (modules) => {
          if (live) setState({ etat: 'pret', modules });
        },
        (cause: unknown) => {
          // The core's refusals are French sentences; anything else stays in the console.
          console.error(cause);
          const message = cause instanceof CoreError ? cause.message : UNEXPECTED;
          if (live) setState({ etat: 'erreur', message });
        },
      );
    return () => {
      live = false;
    };
  }, []);

  return (
    <>
      <header class="app-header">
        <span class="app-name">{APP_NAME}</span>
      </header>
      <main class="app-main">
        {state.etat === 'chargement' && (
          <p class="app-loading" role="status">
            {LOADING}
          </p>
        )}
        {state.etat === 'erreur' && (
          <p class="app-error" role="alert">
            {state.message}
          </p>
        )}
        {state.etat === 'pret' && <Dashboard modules={state.modules} />}
      </main>
    </>
  );
}
