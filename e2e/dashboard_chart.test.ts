// The dashboard's chart of the dues of the last twelve months, for a known
// set of records on a pinned day (January 2027, so the twelve months cross a
// year): the months it shows, the table that says the same for screen
// readers, and pictures at a desktop and a phone size in both themes.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DashboardPage } from './pages/dashboard';
import { DashboardChart } from './pages/dashboard_chart';
import { ModulePage } from './pages/module';
import { SetupPage } from './pages/setup';
import { openWatchedPage } from './support/browser';
import { DUES_TABLE, putRecords, stored } from './support/bulk_records';
import { RESULTS, startBuiltFrontEnd, stopBuiltFrontEnd } from './support/front_end';
import { pictureOf } from './support/pictures';
import type { StaticServer } from './support/server';

const TODAY = new Date('2027-01-20T12:00:00Z');
const DUES = 'Cotisations Ménages & Caisse du Quartier';
const CALLED = 'Montant appelé / prévu';
const COLLECTED = 'Somme encaissée/payée';

function dues(id: string, date: string, called: number | string, collected: number | string, extra: object = {}) {
  return {
    ...stored(`chart-${id}`),
    code_quittance: `COT-2027-${id}`,
    date_versement: date,
    parcelle_ou_tiers: `Parcelle ${id}`,
    rubrique_caisse: 'Cotisation mensuelle propreté/veille',
    mode_collecte: 'Espèces carnet trésorier',
    montant_attendu: called,
    montant_verse: collected,
    statut: 'Versement partiel',
    ...extra,
  };
}

const RECORDS = [
  dues('01', '10/02/2026', 50000, 50000), // the first of the twelve months
  dues('02', '31/01/2026', 99000, 99000), // a year and a month ago: not in the picture
  dues('03', '28/11/2026', 60000, 56000),
  dues('04', '29/11/2026', 300000, 245000),
  dues('05', '31/12/2026', 120000, 120000),
  dues('06', '01/01/2027', 25000, '10 000'), // typed text, read as an amount
  dues('07', '', 40000, 40000), // no date
  dues('08', '15/12/2026', 8000, '2 500,50'), // decimals in an amount: refused
  dues('09', '05/01/2027', 500000, 500000, { est_formation: true }),
  dues('10', '06/01/2027', 777000, 777000, { est_exemple: true }),
];

const ZERO = '0 FCFA';
const EXPECTED_ROWS = [
  ['Mois', CALLED, COLLECTED],
  ['Février 2026', '50 000 FCFA', '50 000 FCFA'],
  ...['Mars', 'Avril', 'Mai', 'Juin', 'Juillet', 'Août', 'Septembre', 'Octobre'].map((m) => [`${m} 2026`, ZERO, ZERO]),
  ['Novembre 2026', '360 000 FCFA', '301 000 FCFA'],
  ['Décembre 2026', '120 000 FCFA', '120 000 FCFA'],
  ['Janvier 2027', '25 000 FCFA', '10 000 FCFA'],
];
const EXPECTED_MONTHS = EXPECTED_ROWS.slice(1).map((r) => r[0]!.split(' ')[0]!);
const LEFT_OUT = 'Non comptés dans ce graphique : 1 dossier(s) sans date et 1 dossier(s) au montant illisible (décimales ou texte).';

const SIZES = [
  { name: '1280', viewport: { width: 1280, height: 800 }, phone: false },
  { name: '390', viewport: { width: 390, height: 844 }, phone: true },
] as const;
const THEMES = ['clair', 'sombre'] as const;
// The colour of the collected bars on screen, per theme.
const COLLECTED_FILL = { clair: 'rgb(29, 63, 145)', sombre: 'rgb(169, 189, 242)' };

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  ({ server, browser } = await startBuiltFrontEnd());
});

afterAll(() => stopBuiltFrontEnd({ server, browser }));

/** The owner on the dashboard on the pinned day, the known dues in the store. */
async function dashboardWithDues(page: Page, theme: (typeof THEMES)[number] = 'clair', phone = false): Promise<DashboardChart> {
  await page.clock.setFixedTime(TODAY);
  await page.addInitScript((t) => localStorage.setItem('veldor-theme', t), theme);
  const setup = await SetupPage.open(page, server.url);
  await setup.createOwner({ identifiant: 'Mireille', pin: '123456', organisation: 'ASQ Moukondo' });
  const dashboard = await DashboardPage.waitFor(page);
  await putRecords(page, DUES_TABLE, RECORDS);
  // Back from the dues module, the dashboard reads the store again.
  await dashboard.openModule(phone ? 'Caisse Quartier' : DUES);
  await ModulePage.waitFor(page, DUES);
  await page.goBack();
  await DashboardPage.waitFor(page);
  const chart = new DashboardChart(page);
  await chart.picture().waitFor();
  return chart;
}

/** Each bar's amount is its table cell, and its length (a column's height, a row's width) is in proportion to it. */
async function expectBarsMatchTable(chart: DashboardChart, rows: readonly string[][], lengthOf: 'height' | 'width') {
  const bars = await chart.bars();
  const expected: { title: string; amount: number }[] = [];
  for (const [month, called, collected] of rows.slice(1)) {
    for (const [caption, text] of [[CALLED, called], [COLLECTED, collected]] as const) {
      if (text !== ZERO) expected.push({ title: `${month} · ${caption} : ${text}`, amount: Number(text!.replace(/\D/g, '')) });
    }
  }
  expect(bars.map((b) => b.title).sort()).toEqual(expected.map((e) => e.title).sort());
  const perUnit = bars.map((b) => b[lengthOf] / expected.find((e) => e.title === b.title)!.amount);
  for (const ratio of perUnit) expect(ratio / perUnit[0]!).toBeCloseTo(1, 1);
}

describe('the chart of the dues', () => {
  it('shows twelve months, and the table says the same numbers', async () => {
    const { page, errors, close } = await openWatchedPage(browser, { viewport: { width: 1280, height: 800 }, acceptDownloads: true });
    try {
      const chart = await dashboardWithDues(page);
      await expect(chart.monthNames()).resolves.toEqual(EXPECTED_MONTHS);
      const rows = await chart.tableRows();
      expect(rows).toEqual(EXPECTED_ROWS);
      await expectBarsMatchTable(chart, rows, 'height');
      await expect(chart.notes().allTextContents()).resolves.toEqual([LEFT_OUT]);
      // Nothing of the picture is read twice: the table speaks for it.
      await expect(chart.picture().getAttribute('aria-hidden')).resolves.toBe('true');

      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 120_000);

  describe.each(SIZES)('at $name px', (size) => {
    it.each(THEMES)('is readable in the %s theme', async (theme) => {
      const { page, errors, close } = await openWatchedPage(browser, {
        viewport: size.viewport,
        ...(size.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
      });
      try {
        const chart = await dashboardWithDues(page, theme, size.phone);
        await expect(chart.monthNames()).resolves.toEqual(EXPECTED_MONTHS);
        const bars = await chart.bars();
        expect(new Set(bars.filter((b) => b.title.includes(COLLECTED)).map((b) => b.fill))).toEqual(new Set([COLLECTED_FILL[theme]]));
        // Months are columns on a desktop (names on one line), rows on a phone (names one above the other).
        await expectBarsMatchTable(chart, EXPECTED_ROWS, size.phone ? 'width' : 'height');
        const labels = await chart.monthLabelBoxes();
        expect(labels).toHaveLength(12);
        if (size.phone) {
          for (const [i, b] of labels.slice(1).entries()) expect(b.y).toBeGreaterThan(labels[i]!.y);
        } else {
          expect(new Set(labels.map((b) => Math.round(b.y))).size).toBe(1);
        }
        // No month's name runs into another's, and none is smaller than 10 px.
        for (const [i, a] of labels.entries()) {
          expect(a.height, EXPECTED_MONTHS[i]).toBeGreaterThanOrEqual(10);
          for (const b of labels.slice(i + 1)) {
            const apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            expect(apart, `${EXPECTED_MONTHS[i]} chevauche un autre mois`).toBe(true);
          }
        }
        await chart.region().scrollIntoViewIfNeeded();
        await pictureOf(page, chart.region(), `${RESULTS}graphique-accueil-${size.name}-${theme}.png`);
        expect(errors).toEqual([]);
      } finally {
        await close();
      }
    });
  });
});
