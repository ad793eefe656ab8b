// Dashboard: the five registers of the catalogue with their key figures,
// computed by the core over each module's example records.
import { catalogue, display_value, format_amount, kpi_values, type FieldDef } from '../core';
import { DASHBOARD_TITLE, NO_KPI } from './texts';

export interface DashboardFigure {
  libelle: string;
  valeur: string;
}

export interface DashboardModule {
  id: string;
  nom: string;
  nomCourt: string;
  objetCentral: string;
  indicateurs: DashboardFigure[];
}

// Counts are shown as the core shows any whole number ("1 250").
const COUNT_FIELD: FieldDef = { cle: 'indicateur', libelle: '', type: 'entier' };

export function dashboardModules(currency = 'FCFA'): DashboardModule[] {
  return catalogue().map((module) => {
    const values = kpi_values(module.id, module.exemples);
    return {
      id: module.id,
      nom: module.nom,
      nomCourt: module.nomCourt,
      objetCentral: module.objetCentral,
      indicateurs: module.indicateurs.map((kpi, i) => {
        const value = values[i] ?? 0;
        return {
          libelle: kpi.libelle,
          valeur: kpi.estMontant
            ? format_amount(value, currency)
            : display_value(COUNT_FIELD, value, currency),
        };
      }),
    };
  });
}

export function Dashboard({ modules }: { modules: DashboardModule[] }) {
  return (
    <section class="dashboard" aria-labelledby="dashboard-title">
      <h1 id="dashboard-title">{DASHBOARD_TITLE}</h1>
      <ul class="module-grid">
        {modules.map((m) => (
          <li key={m.id} class="module-card">
            <div class="module-card__head">
              <h2 id={`module-${m.id}`}>{m.nom}</h2>
              <span class="chip">{m.nomCourt}</span>
            </div>
            <p class="module-card__object">{m.objetCentral}</p>
            {m.indicateurs.length === 0 ? (
              <p class="module-card__none">{NO_KPI}</p>
            ) : (
              <dl class="kpis">
                {m.indicateurs.map((k) => (
                  <div key={k.libelle} class="kpi">
                    <dt>{k.libelle}</dt>
                    <dd>{k.valeur}</dd>
                  </div>
                ))}
              </dl>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
