// The dashboard: who works here and for whom, the examples button while the
// registers are empty, the figures, the dues of the last twelve months, and
// the five modules with their counts.
import { useState } from 'preact/hooks';
import { PostUpdateCard } from '../learning/post_update_card';
import { ShellDocumentViewer, type ShellDocumentRequest } from '../documents/shell_document';
import { synthesis_request } from '../documents/shell_reports';
import { SYNTHESIS_BUTTON, BUILD_FAILED } from '../documents/texts';
import { StoreError } from '../store/errors';
import { load_examples } from '../store/examples';
import { count_text, total_of } from './counts';
import { Icon } from './icon';
import { MonthlyChartCard } from './monthly_chart_card';
import { country_by_code } from './settings/countries';
import { useShell } from './shell_context';
import {
  DASHBOARD_HEADING,
  EXAMPLES_FAILED,
  FIGURE_DEVICE,
  FIGURE_MODULES,
  FIGURE_TOTAL,
  FIGURES_NAME,
  LOAD_EXAMPLES,
  LOADING_EXAMPLES,
  QUICK_ACCESS,
  SESSION_PREFIX,
} from './texts';
import { DEVICE_CARD, DEVICE_OFFLINE, DEVICE_ONLINE } from '../team/secondary/texts';

function Identity() {
  const { structure, account, roleLabel, phone } = useShell();
  const country = country_by_code(structure.paysCode).nom;
  if (phone) {
    return (
      <ul class="chips">
        <li class="chip">
          {country} · {structure.devise}
        </li>
        <li class="chip">
          {account.nom_complet} ({roleLabel})
        </li>
      </ul>
    );
  }
  return (
    <p class="page-subtitle">
      {country} · {structure.devise}
      {SESSION_PREFIX}
      <strong>{account.nom_complet}</strong> ({roleLabel})
    </p>
  );
}

function ExamplesButton() {
  const { account, refreshCounts } = useShell();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const run = async () => {
    setBusy(true);
    setError('');
    try {
      await load_examples(account.identifiant);
      await refreshCounts();
    } catch (cause) {
      console.error(cause);
      setError(cause instanceof StoreError ? cause.message : EXAMPLES_FAILED);
    } finally {
      setBusy(false);
    }
  };
  return (
    <>
      <button type="button" class="button button--primary" disabled={busy} onClick={() => void run()}>
        <Icon name="ajouter" size={18} />
        <span>{busy ? LOADING_EXAMPLES : LOAD_EXAMPLES}</span>
      </button>
      {error && (
        <p class="message message--error" role="alert">
          {error}
        </p>
      )}
    </>
  );
}

function SynthesisButton() {
  const shell = useShell();
  const [request, setRequest] = useState<ShellDocumentRequest | null>(null);
  const [error, setError] = useState('');
  const open = async () => {
    setError('');
    try {
      setRequest(await synthesis_request(shell));
    } catch (cause) {
      console.error(cause);
      setError(BUILD_FAILED);
    }
  };
  return (
    <>
      <button type="button" class="button" onClick={() => void open()}>
        <Icon name="imprimer" size={18} />
        <span>{SYNTHESIS_BUTTON}</span>
      </button>
      {error && (
        <p class="message message--error" role="alert">
          {error}
        </p>
      )}
      {request && <ShellDocumentViewer request={request} onClose={() => setRequest(null)} />}
    </>
  );
}

export function Dashboard() {
  const shell = useShell();
  const { modules, counts, structure, perms, secondary, phone, deviceLabel } = shell;
  const total = total_of(counts);
  const showExamples = total === 0 && !secondary && perms.peutEcrire;
  return (
    <section class="page dashboard" aria-labelledby="dashboard-title">
      <PostUpdateCard />
      <header class="page-head">
        <h1 id="dashboard-title">{DASHBOARD_HEADING(structure.nomOrganisme)}</h1>
        <Identity />
      </header>
      <div class="actions-row">
        {showExamples && <ExamplesButton />}
        <SynthesisButton />
      </div>
      <dl class="figures" aria-label={FIGURES_NAME}>
        <div class="figure">
          <dt>{FIGURE_TOTAL}</dt>
          <dd>{count_text(total)}</dd>
        </div>
        <div class="figure">
          <dt>{FIGURE_MODULES}</dt>
          <dd>{count_text(modules.length)}</dd>
        </div>
        {secondary ? (
          <div class="figure figure--device figure--connection">
            <dt>{DEVICE_CARD}</dt>
            <dd>{shell.online ? DEVICE_ONLINE : DEVICE_OFFLINE}</dd>
          </div>
        ) : (
          <div class="figure figure--device">
            <dt>{FIGURE_DEVICE}</dt>
            <dd>{deviceLabel || '—'}</dd>
          </div>
        )}
      </dl>
      <MonthlyChartCard />
      <section class="quick-access" aria-labelledby="quick-access-title">
        <h2 id="quick-access-title">{QUICK_ACCESS}</h2>
        <ul class="quick-grid">
          {modules.map((m) => (
            <li key={m.id}>
              <button type="button" class="quick-module" onClick={() => shell.openModule(m.id)}>
                <span class="quick-module__icon">
                  <Icon name={m.icone} size={24} />
                </span>
                <span class="quick-module__name">{phone ? m.nomCourt || m.nom : m.nom}</span>
                <span class="badge">{count_text(counts[m.id] ?? 0)}</span>
              </button>
            </li>
          ))}
        </ul>
      </section>
    </section>
  );
}
