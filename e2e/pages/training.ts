// Page model of the training screen "Formation hors ligne": one card per
// module, the evaluation form and the info line.
import type { Locator, Page } from 'playwright-core';
import { APP_NAME, AppChrome } from './app';

export class TrainingPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<TrainingPage> {
    const training = new TrainingPage(page);
    await training.heading().waitFor();
    return training;
  }

  /** From the sidebar on a desktop, from the "Plus" drawer on a phone. */
  static async open(page: Page): Promise<TrainingPage> {
    await new AppChrome(page).openScreen('Formation', 'Formation');
    return TrainingPage.waitFor(page);
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: `Formation officielle — ${APP_NAME}` });
  }

  progress(): Locator {
    return this.page.getByText(/^Apprenant : .+ · Progression : /);
  }

  info(): Locator {
    return this.page.locator('.training-page > .message');
  }

  card(moduleName: string): Locator {
    return this.page.getByRole('article', { name: moduleName, exact: true });
  }

  badge(moduleName: string): Locator {
    return this.card(moduleName).locator('.badge');
  }

  button(moduleName: string, name: string): Locator {
    return this.card(moduleName).getByRole('button', { name, exact: true });
  }

  form(): Locator {
    return this.page.locator('form.training-evaluation');
  }

  /** Opens the evaluation and picks, for each question, the option at that position (null: none). */
  async answer(moduleName: string, choices: readonly (number | null)[]): Promise<void> {
    await this.button(moduleName, "Passer l'évaluation (/20)").click();
    await this.form().waitFor();
    for (const [i, choice] of choices.entries()) {
      if (choice === null) continue;
      await this.form().getByRole('group', { name: new RegExp(`^Question ${i + 1}/5 — `) }).getByRole('radio').nth(choice).check();
    }
  }

  async correct(): Promise<void> {
    await this.form().getByRole('button', { name: 'Corriger et noter (/20)' }).click();
  }

  diplomaCard(): Locator {
    return this.page.getByRole('article', { name: 'Diplôme officiel VELDOR de fin de formation acquis' });
  }
}
