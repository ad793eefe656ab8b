// Page model of the dashboard's chart of the dues: the picture, its bars and
// the table that says the same for screen readers.
import type { Locator, Page } from 'playwright-core';

export const CHART_TITLE = 'Encaissements des 12 derniers mois';
export const MONTHS = [
  'Janvier', 'Février', 'Mars', 'Avril', 'Mai', 'Juin',
  'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre', 'Décembre',
] as const;

export interface ChartBar {
  /** "Novembre 2026 · Somme encaissée/payée : 301 000 FCFA" */
  title: string;
  height: number;
  width: number;
  fill: string;
}

export class DashboardChart {
  constructor(readonly page: Page) {}

  region(): Locator {
    return this.page.getByRole('region', { name: CHART_TITLE });
  }

  picture(): Locator {
    return this.region().locator('svg');
  }

  /** The month names written on the picture, in order (years and captions left aside). */
  async monthNames(): Promise<string[]> {
    const texts = await this.picture().locator('text').allTextContents();
    return texts.map((t) => t.split(' ')[0] ?? '').filter((w) => (MONTHS as readonly string[]).includes(w));
  }

  /** Where each month's name is drawn, and how tall its letters are. */
  async monthLabelBoxes(): Promise<{ x: number; y: number; width: number; height: number }[]> {
    return this.picture()
      .locator('text')
      .evaluateAll(
        (texts, months) =>
          texts
            .filter((t) => months.includes((t.textContent ?? '').split(' ')[0] ?? ''))
            .map((t) => {
              const b = t.getBoundingClientRect();
              return { x: b.x, y: b.y, width: b.width, height: b.height };
            }),
        [...MONTHS] as string[],
      );
  }

  /** The table for screen readers: one [month, called, collected] per row. */
  async tableRows(): Promise<string[][]> {
    const table = this.region().getByRole('table', { name: CHART_TITLE });
    const rows = table.getByRole('row');
    const out: string[][] = [];
    for (const row of await rows.all()) {
      out.push((await row.locator('th, td').allTextContents()).map((t) => t.trim()));
    }
    return out;
  }

  async bars(): Promise<ChartBar[]> {
    return this.picture()
      .locator('rect:has(title)')
      .evaluateAll((rects) =>
        rects.map((r) => {
          const box = r.getBoundingClientRect();
          return {
            title: r.querySelector('title')?.textContent ?? '',
            height: box.height,
            width: box.width,
            fill: getComputedStyle(r).fill,
          };
        }),
      );
  }

  notes(): Locator {
    return this.region().locator('p');
  }
}
