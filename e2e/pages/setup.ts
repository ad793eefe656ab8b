// Page model of the owner set-up screen (first start of the principal device).
import type { Locator, Page } from 'playwright-core';
import { appUrl } from './app';

export interface OwnerInput {
  identifiant: string;
  pin: string;
  organisation?: string;
  country?: string;
}

export class SetupPage {
  constructor(readonly page: Page) {}

  static async open(page: Page, baseUrl: string): Promise<SetupPage> {
    await page.goto(appUrl(baseUrl));
    const setup = new SetupPage(page);
    await setup.subtitle().waitFor();
    return setup;
  }

  subtitle(): Locator {
    return this.page.getByText("Initialisation de l'appareil maître", { exact: true });
  }

  identifiant(): Locator {
    return this.page.getByLabel('Identifiant du Propriétaire *', { exact: true });
  }

  pin(): Locator {
    return this.page.getByLabel('Code PIN personnel (6 chiffres) *', { exact: true });
  }

  country(): Locator {
    return this.page.getByLabel('Pays et devise (CFA / RDC hors ligne) *', { exact: true });
  }

  organisation(): Locator {
    return this.page.getByLabel('Nom de votre structure', { exact: true });
  }

  city(): Locator {
    return this.page.getByLabel('Ville de signature', { exact: true });
  }

  signatory(): Locator {
    return this.page.getByLabel('Nom complet du signataire', { exact: true });
  }

  signatoryFunction(): Locator {
    return this.page.getByLabel('Fonction du signataire', { exact: true });
  }

  /** The error line above the buttons; empty while there is nothing to say. */
  error(): Locator {
    return this.page.locator('.gate-card [role="alert"]');
  }

  async next(): Promise<void> {
    await this.page.getByRole('button', { name: 'Configurer ma structure' }).click();
  }

  async previous(): Promise<void> {
    await this.page.getByRole('button', { name: 'Précédent' }).click();
  }

  async submit(): Promise<void> {
    await this.page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  }

  /** Fills step 1 (and the organisation name on step 2 when given), then creates the account. */
  async createOwner(input: OwnerInput): Promise<void> {
    await this.identifiant().fill(input.identifiant);
    await this.pin().fill(input.pin);
    if (input.country !== undefined) await this.country().selectOption(input.country);
    if (input.organisation !== undefined) {
      await this.next();
      await this.organisation().fill(input.organisation);
    }
    await this.submit();
  }
}
