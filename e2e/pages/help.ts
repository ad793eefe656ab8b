// Page models of the help screen "Aide interactive" and the about screen.
import type { Locator, Page } from 'playwright-core';
import { APP_NAME, AppChrome } from './app';

export class HelpPage {
  constructor(readonly page: Page) {}

  static async open(page: Page): Promise<HelpPage> {
    await new AppChrome(page).openScreen('Aide', 'Aide interactive');
    const help = new HelpPage(page);
    await help.heading().waitFor();
    return help;
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: `Aide interactive hors ligne — ${APP_NAME}` });
  }

  tab(name: string): Locator {
    return this.page.getByRole('tablist', { name: "Rubriques de l'aide" }).getByRole('tab', { name, exact: true });
  }

  panel(): Locator {
    return this.page.getByRole('tabpanel');
  }

  button(name: string): Locator {
    return this.page.locator('.help-page').getByRole('button', { name, exact: true });
  }
}

export class AboutPage {
  constructor(readonly page: Page) {}

  static async open(page: Page): Promise<AboutPage> {
    await new AppChrome(page).openScreen('À propos', 'À propos');
    const about = new AboutPage(page);
    await about.heading().waitFor();
    return about;
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: `À propos — ${APP_NAME}` });
  }

  updatesButton(): Locator {
    return this.page.locator('.about-page').getByRole('button', { name: 'Mises à jour & Nouveautés' });
  }
}
