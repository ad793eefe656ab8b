// Page model of the team screen ("Équipe & Wi-Fi local"), by roles and names.
import type { Locator, Page } from 'playwright-core';

export interface NewCollaborator {
  nom: string;
  identifiant: string;
  pin: string;
  motDePasse: string;
  role?: 'Gestionnaire (écriture + suppression + audit)' | 'Opérateur (saisie, sans suppression)' | 'Lecteur (consultation seule)';
  wifi?: string;
}

export class TeamPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<TeamPage> {
    const team = new TeamPage(page);
    await team.serverSection().waitFor();
    return team;
  }

  serverSection(): Locator {
    return this.page.getByRole('region', { name: 'Partage Wi-Fi local multi-appareils' });
  }

  badge(): Locator {
    return this.serverSection().locator('.team-badge');
  }

  mainButton(): Locator {
    return this.serverSection().getByRole('button', { name: /^(Activer le partage Wi-Fi local|Arrêter le partage Wi-Fi)$/ });
  }

  /** The screen's message line. */
  message(): Locator {
    return this.serverSection().locator('p.message');
  }

  devices(): Locator {
    return this.page.getByRole('region', { name: /^Appareils secondaires connectés/ });
  }

  field(label: string): Locator {
    return this.page.getByLabel(label, { exact: true });
  }

  async create(c: NewCollaborator): Promise<void> {
    await this.field('Nom complet *').fill(c.nom);
    await this.field('Identifiant *').fill(c.identifiant);
    await this.field('PIN (6 chiffres) *').fill(c.pin);
    await this.field('Mot de passe *').fill(c.motDePasse);
    if (c.role !== undefined) await this.field('Rôle').selectOption({ label: c.role });
    if (c.wifi !== undefined) await this.field('Nom Wi-Fi').fill(c.wifi);
    await this.page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
  }

  invitation(): Locator {
    return this.page.getByRole('region', { name: 'Invitation en cours' });
  }

  async code(): Promise<string> {
    return (await this.invitation().locator('.team-code').textContent()) ?? '';
  }

  async link(): Promise<string> {
    return (await this.invitation().locator('.team-link__url').textContent()) ?? '';
  }

  invitationMessage(): Locator {
    return this.invitation().getByLabel("Message d'invitation");
  }

  qr(): Locator {
    return this.invitation().getByRole('img');
  }

  async checkCode(code: string): Promise<void> {
    await this.field('Code à 6 chiffres').fill(code);
    await this.page.getByRole('button', { name: "Valider l'invitation" }).click();
  }

  accounts(): Locator {
    return this.page.getByRole('region', { name: 'Collaborateurs' });
  }

  accountRow(identifiant: string): Locator {
    return this.accounts()
      .getByRole('row')
      .filter({ has: this.page.getByRole('cell', { name: identifiant, exact: true }) });
  }

  /** The texts of one account row: identifiant, name, role, first access, status, actions. */
  async accountCells(identifiant: string): Promise<string[]> {
    return (await this.accountRow(identifiant).getByRole('cell').allTextContents()).map((t) => t.trim());
  }
}
