// The screen of one module: its name, its record count and its key figures,
// computed by the core over the module's ordinary records.
import { useEffect, useState } from 'preact/hooks';
import { format_amount, kpi_values, type ModuleDef } from '../core';
import { list_records, type StoredRecord } from '../store/records';
import { count_text } from './counts';
import { Icon } from './icon';
import { useShell } from './shell_context';
import { BACK, COUNT_LINE, EXAMPLES_ONLY, MODULE_KPIS_NAME, READ_FAILED, READ_ONLY } from './texts';

type Loaded = { etat: 'lecture' } | { etat: 'pret'; records: StoredRecord[] } | { etat: 'erreur' };

function countLine(records: readonly StoredRecord[], canWrite: boolean): string {
  let line = COUNT_LINE(records.length, count_text(records.length));
  if (records.length > 0 && records.every((r) => r.est_exemple === true)) line += EXAMPLES_ONLY;
  if (!canWrite) line += READ_ONLY;
  return line;
}

function Kpis({ module, records }: { module: ModuleDef; records: StoredRecord[] }) {
  const { structure } = useShell();
  const values = kpi_values(module.id, records);
  return (
    <dl class="figures figures--module" aria-label={MODULE_KPIS_NAME}>
      {module.indicateurs.map((kpi, i) => {
        const value = values[i] ?? 0;
        return (
          <div key={kpi.libelle} class="figure">
            <dt>{kpi.libelle}</dt>
            <dd>{kpi.estMontant ? format_amount(value, structure.devise) : count_text(value)}</dd>
          </div>
        );
      })}
    </dl>
  );
}

export function ModuleScreen({ moduleId }: { moduleId: string }) {
  const shell = useShell();
  const module = shell.modules.find((m) => m.id === moduleId) ?? shell.modules[0];
  const [loaded, setLoaded] = useState<Loaded>({ etat: 'lecture' });

  useEffect(() => {
    if (module === undefined) return;
    let live = true;
    setLoaded({ etat: 'lecture' });
    list_records(module.table, { training: shell.training }).then(
      (records) => live && setLoaded({ etat: 'pret', records }),
      (cause: unknown) => {
        console.error(cause);
        if (live) setLoaded({ etat: 'erreur' });
      },
    );
    return () => {
      live = false;
    };
  }, [module, shell.training]);

  if (module === undefined) return null;
  return (
    <section class="page module-page" aria-labelledby="module-title">
      <div class="module-bar">
        <button type="button" class="bar-button" onClick={shell.back}>
          <Icon name="chevron-gauche" size={18} />
          <span>{BACK}</span>
        </button>
      </div>
      <header class="page-head page-head--module">
        <span class="module-mark">
          <Icon name={module.icone} size={26} />
        </span>
        <div>
          <h1 id="module-title">{module.nom}</h1>
          {loaded.etat === 'pret' && (
            <p class="page-subtitle">{countLine(loaded.records, shell.perms.peutEcrire)}</p>
          )}
        </div>
      </header>
      {loaded.etat === 'erreur' && (
        <p class="message message--error" role="alert">
          {READ_FAILED}
        </p>
      )}
      {loaded.etat === 'pret' && <Kpis module={module} records={loaded.records} />}
    </section>
  );
}
