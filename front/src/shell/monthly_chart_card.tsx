// The dashboard's picture of the year: the dues module's money called and
// collected per month, drawn to the card's width, with the same numbers in a
// table for screen readers.
import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { monthly_dues_series, type MonthlySeries } from '../core';
import { today_text } from '../documents/pdf_actions';
import {
  CHART_EMPTY,
  CHART_LEFT_OUT,
  CHART_MONTH,
  CHART_TITLE,
  chart_is_empty,
  month_label,
  monthly_chart_svg,
  type TextWidth,
} from '../documents/monthly_chart';
import { canvas_measure } from '../workspace/column_widths';
import { read_table } from '../workspace/record_source';
import { useShell } from './shell_context';

const DUES_MODULE = 'module5';
const CHART_FAILED = "Impossible de lire les cotisations pour le graphique. Rouvrez le tableau de bord.";

const MEASURE_PX = 100;

/** The picture's width, followed through window and sidebar changes, and its font's measure. */
function useWidth(): [RefObject<HTMLDivElement>, number, TextWidth | undefined] {
  const element = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  const [textWidth, setTextWidth] = useState<TextWidth | undefined>(undefined);
  useLayoutEffect(() => {
    const target = element.current;
    if (target === null) return;
    const measure = canvas_measure(`${MEASURE_PX}px ${getComputedStyle(target).fontFamily}`);
    setTextWidth(() => (text: string, size: number) => (measure(text) * size) / MEASURE_PX);
    setWidth(target.clientWidth);
    const observer = new ResizeObserver(() => setWidth(target.clientWidth));
    observer.observe(target);
    return () => observer.disconnect();
  }, []);
  return [element, width, textWidth];
}

// A table grows to its cells whatever its width: the box around it is what stays hidden.
function ValuesTable({ series }: { series: MonthlySeries }) {
  return (
    <div class="visually-hidden">
      <table>
        <caption>{CHART_TITLE}</caption>
        <thead>
          <tr>
            <th scope="col">{CHART_MONTH}</th>
            <th scope="col">{series.libelles.appele}</th>
            <th scope="col">{series.libelles.encaisse}</th>
          </tr>
        </thead>
        <tbody>
          {series.mois.map((m) => (
            <tr key={`${m.annee}-${m.mois}`}>
              <th scope="row">{month_label(m)}</th>
              <td>{m.appeleTexte}</td>
              <td>{m.encaisseTexte}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function MonthlyChartCard() {
  const { modules, counts, tablesExternes, structure, phone } = useShell();
  const dues = modules.find((m) => m.id === DUES_MODULE);
  const [series, setSeries] = useState<MonthlySeries | null>(null);
  const [error, setError] = useState('');
  const [picture, width, textWidth] = useWidth();

  // Counts change whenever records are saved, deleted or loaded: read again then.
  useEffect(() => {
    if (dues === undefined) return;
    let live = true;
    read_table(dues.table, false, tablesExternes)
      .then((records) => {
        if (!live) return;
        setSeries(monthly_dues_series(records, today_text(), structure.devise));
        setError('');
      })
      .catch((cause: unknown) => {
        console.error(cause);
        if (live) setError(CHART_FAILED);
      });
    return () => {
      live = false;
    };
  }, [dues, counts, tablesExternes, structure.devise]);

  if (dues === undefined) return null;
  const leftOut = series ? CHART_LEFT_OUT(series.sansDate, series.montantsIllisibles) : '';
  const svg =
    series && width > 0 && textWidth
      ? monthly_chart_svg(series, { width, fontSize: phone ? 12 : 12.5, currency: structure.devise, textWidth })
      : '';
  return (
    <section class="month-chart-card" aria-labelledby="month-chart-title">
      <h2 id="month-chart-title">{CHART_TITLE}</h2>
      <div class="month-chart-card__picture" ref={picture} dangerouslySetInnerHTML={{ __html: svg }} />
      {series && <ValuesTable series={series} />}
      {series && chart_is_empty(series) && <p class="month-chart-card__note">{CHART_EMPTY}</p>}
      {leftOut && <p class="month-chart-card__note">{leftOut}</p>}
      {error && (
        <p class="message message--error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
