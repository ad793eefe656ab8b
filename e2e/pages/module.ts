// Page model of the module screen.
import type { Locator, Page } from 'playwright-core';

export class ModulePage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page, name: string): Promise<ModulePage> {
    const screen = new ModulePage(page);
    await screen.heading(name).waitFor();
    await page.locator('.module-page .page-subtitle').waitFor();
    return screen;
  }

  heading(name: string): Locator {
    return this.page.getByRole('heading', { level: 1, name, exact: true });
  }

  countLine(): Promise<string | null> {
    return this.page.locator('.module-page .page-subtitle').textContent();
  }

  async figures(): Promise<Array<{ libelle: string; valeur: string }>> {
    const list = this.page.locator('dl[aria-label="Indicateurs du module"]');
    const labels = await list.getByRole('term').allTextContents();
    const values = await list.getByRole('definition').allTextContents();
    return labels.map((libelle, i) => ({ libelle, valeur: values[i] ?? '' }));
  }
}
