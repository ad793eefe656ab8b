// Page model of the dashboard: found by roles and names, as a screen reader would.
import type { Locator, Page } from 'playwright-core';

export class DashboardPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<DashboardPage> {
    const dashboard = new DashboardPage(page);
    await dashboard.heading().waitFor();
    return dashboard;
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: /^Tableau de bord — / });
  }

  examplesButton(): Locator {
    return this.page.getByRole('button', { name: 'Charger des exemples (5 modules)' });
  }

  /** The value of a figure card, by its label. */
  async figure(label: string): Promise<string> {
    const figures = this.page.locator('dl.figures > div');
    const card = figures.filter({ has: this.page.getByRole('term').filter({ hasText: label }) });
    return (await card.getByRole('definition').textContent()) ?? '';
  }

  quickAccess(): Locator {
    return this.page.getByRole('region', { name: 'Accès rapide aux cinq modules' });
  }

  moduleButtons(): Locator {
    return this.quickAccess().getByRole('button');
  }

  /** The count badge of each module button, in order. */
  badges(): Promise<string[]> {
    return this.quickAccess().locator('.badge').allTextContents();
  }

  async openModule(name: string): Promise<void> {
    await this.quickAccess().getByRole('button', { name }).click();
  }
}
