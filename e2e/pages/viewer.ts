// Page model of the A4 viewer: a dialog named after its document.
import type { Download, Locator, Page } from 'playwright-core';

export class ViewerPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page, title: RegExp | string): Promise<ViewerPage> {
    const viewer = new ViewerPage(page);
    await viewer.dialog(title).waitFor();
    await page.locator('.a4-sheet').first().waitFor();
    return viewer;
  }

  dialog(title: RegExp | string = /.*/): Locator {
    const name = typeof title === 'string' ? `Visualiseur PDF A4 : ${title}` : new RegExp(`^Visualiseur PDF A4 : ${title.source}`);
    return this.page.getByRole('dialog', { name });
  }

  status(): Locator {
    return this.page.locator('.a4-status');
  }

  pageLabel(): Locator {
    return this.page.locator('.a4-zoom__value').filter({ hasText: /^Page \d+ sur \d+$/ });
  }

  orientationRadio(name: 'Portrait' | 'Paysage'): Locator {
    return this.dialog().getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' }).getByRole('radio', { name });
  }

  /** Chooses an orientation and waits until the viewer shows it. */
  async orientation(name: 'Portrait' | 'Paysage'): Promise<void> {
    await this.orientationRadio(name).click();
    await this.orientationRadio(name).and(this.page.locator('[aria-checked="true"]')).waitFor();
  }

  /** "Enregistrer PDF" without a host: the browser downloads the file. */
  async savePdf(): Promise<Download> {
    const [download] = await Promise.all([
      this.page.waitForEvent('download'),
      this.page.getByRole('button', { name: 'Enregistrer PDF' }).click(),
    ]);
    return download;
  }

  async close(): Promise<void> {
    await this.page.keyboard.press('Escape');
    await this.dialog().waitFor({ state: 'detached' });
  }
}
