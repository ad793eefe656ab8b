// Page model of the settings screen.
import type { Locator, Page } from 'playwright-core';

export class SettingsPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<SettingsPage> {
    const settings = new SettingsPage(page);
    await settings.organisation().waitFor();
    return settings;
  }

  tab(name: 'Identité' | 'Affichage' | 'Tout afficher'): Locator {
    return this.page.getByRole('group', { name: 'Rubriques des paramètres' }).getByRole('button', { name });
  }

  organisation(): Locator {
    return this.page.getByLabel('Entreprise *', { exact: true });
  }

  country(): Locator {
    return this.page.getByLabel('Pays & devise', { exact: true });
  }

  mentions(): Locator {
    return this.page.getByLabel('Mentions en-tête A4', { exact: true });
  }

  async saveIdentity(): Promise<void> {
    await this.page.getByRole('button', { name: "Enregistrer l'identité" }).click();
  }

  message(): Locator {
    return this.page.locator('.message--closable span');
  }

  height(): Locator {
    return this.page.getByLabel(/^Hauteur \(/);
  }
}
