// Page model of the audit journal screen.
import type { Locator, Page } from 'playwright-core';

export interface JournalRow {
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  empreinte: string;
}

export class JournalPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<JournalPage> {
    const journal = new JournalPage(page);
    await journal.heading().waitFor();
    await page.locator('.journal-table, .empty').first().waitFor();
    return journal;
  }

  heading(): Locator {
    return this.page.getByRole('heading', { level: 1, name: "Journal d'audit SHA-256" });
  }

  async verify(): Promise<string> {
    await this.page.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }).click();
    const line = this.page.getByRole('status').filter({ hasText: /Chaîne SHA-256|Anomalie/ });
    await line.waitFor();
    return (await line.textContent()) ?? '';
  }

  async rows(): Promise<JournalRow[]> {
    const rows = this.page.getByRole('table').getByRole('row');
    const out: JournalRow[] = [];
    for (const row of (await rows.all()).slice(1)) {
      const cells = await row.getByRole('cell').allTextContents();
      const [horodatage = '', utilisateur = '', action = '', cible = '', empreinte = ''] = cells;
      out.push({ horodatage, utilisateur, action, cible, empreinte });
    }
    return out;
  }

  fingerprintButtons(): Locator {
    return this.page.getByRole('table').getByRole('button');
  }
}
