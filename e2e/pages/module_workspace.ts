// Page model of the module workspace: list tools, form and dialogs.
import type { Locator, Page } from 'playwright-core';

export class WorkspacePage {
  constructor(readonly page: Page) {}

  search(module: string): Locator {
    return this.page.getByLabel(`Rechercher dans ${module}`, { exact: true });
  }

  statusFilter(): Locator {
    return this.page.getByLabel('Filtrer par statut', { exact: true });
  }

  add(objet: string): Locator {
    return this.page.getByRole('button', { name: `Ajouter ${objet}`, exact: true });
  }

  field(label: string): Locator {
    return this.page.locator('.ws-field').filter({ has: this.page.locator('label', { hasText: label }) }).locator('input, select, textarea').first();
  }

  fieldError(label: string): Locator {
    return this.page.locator('.ws-field').filter({ has: this.page.locator('label', { hasText: label }) }).locator('.ws-error');
  }

  submit(): Locator {
    return this.page.getByRole('form').getByRole('button', { name: /^(Enregistrer|Mettre à jour)$/ });
  }

  info(): Locator {
    return this.page.locator('.ws-info');
  }

  rows(): Locator {
    return this.page.locator('.ws-table tbody tr');
  }

  countLine(): Promise<string | null> {
    return this.page.locator('.module-page .page-subtitle').textContent();
  }

  dialog(name: string): Locator {
    return this.page.getByRole('dialog', { name });
  }

  importCsv(): Locator {
    return this.page.getByRole('button', { name: 'Importer CSV', exact: true });
  }

  /** The pencil of every row of the desktop table. */
  editButtons(): Locator {
    return this.page.locator('.ws-table tbody').getByRole('button', { name: 'Modifier', exact: true });
  }

  /** The selection bar's delete button, whatever the number selected. */
  deleteSelection(): Locator {
    return this.page.getByRole('button', { name: /^Supprimer \(\d+\)$/ });
  }

  /** The detail card of the record opened with "Ouvrir". */
  detail(): Locator {
    return this.page.locator('.ws-detail');
  }

  detailAction(name: 'Modifier' | 'Supprimer' | 'WhatsApp'): Locator {
    return this.detail().getByRole('button', { name, exact: true });
  }

  async columnTexts(index: number): Promise<string[]> {
    return this.page.locator(`.ws-table tbody tr td:nth-child(${index})`).allTextContents();
  }
}
