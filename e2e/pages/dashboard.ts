// Page model of the dashboard: found by roles and names, as a screen reader would.
import type { Locator, Page } from 'playwright-core';

export interface Figure {
  libelle: string;
  valeur: string;
}

export class DashboardPage {
  constructor(readonly page: Page) {}

  /** Opens the page and waits until the core has answered and the dashboard is drawn. */
  static async open(page: Page, baseUrl: string): Promise<DashboardPage> {
    await page.goto(new URL('index.html', baseUrl).href);
    const dashboard = new DashboardPage(page);
    await dashboard.heading().waitFor();
    return dashboard;
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: 'Tableau de bord' });
  }

  appName(): Locator {
    return this.page.getByRole('banner');
  }

  async moduleNames(): Promise<string[]> {
    return this.page.getByRole('heading', { level: 2 }).allTextContents();
  }

  card(moduleName: string): Locator {
    return this.page
      .getByRole('listitem')
      .filter({ has: this.page.getByRole('heading', { level: 2, name: moduleName, exact: true }) });
  }

  async figures(moduleName: string): Promise<Figure[]> {
    const card = this.card(moduleName);
    const labels = await card.getByRole('term').allTextContents();
    const values = await card.getByRole('definition').allTextContents();
    return labels.map((libelle, i) => ({ libelle, valeur: values[i] ?? '' }));
  }

  /** True when the page is wider than the window (a horizontal scroll bar on a phone). */
  overflowsHorizontally(): Promise<boolean> {
    return this.page.evaluate(
      () => document.documentElement.scrollWidth > document.documentElement.clientWidth,
    );
  }
}
