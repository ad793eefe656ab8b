// Page model of a collaborator's phone joined to the desktop: the join
// screen, the connection band, and the module screen at phone width.
import type { Locator, Page } from 'playwright-core';

export class PhonePage {
  constructor(readonly page: Page) {}

  field(label: string): Locator {
    return this.page.getByLabel(label, { exact: true });
  }

  button(name: string): Locator {
    return this.page.getByRole('button', { name, exact: true });
  }

  heading(): Locator {
    return this.page.locator('h1').first();
  }

  alert(): Locator {
    return this.page.getByRole('alert');
  }

  banner(): Locator {
    return this.page.locator('.banner--wifi');
  }

  /** Validates the invitation code already in the field, then personalises the first access. */
  async joinFirstTime(initial: { password: string; pin: string }, chosen: { password: string; pin: string }): Promise<void> {
    await this.button("Valider le code d'invitation").click();
    await this.field('Mot de passe initial (remis par le Propriétaire) *').fill(initial.password);
    await this.field('Code PIN initial à 6 chiffres *').fill(initial.pin);
    await this.field('Nouveau mot de passe personnel (6+ car.) *').fill(chosen.password);
    await this.field('Confirmer le nouveau mot de passe *').fill(chosen.password);
    await this.field('Nouveau PIN (6 chiffres) *').fill(chosen.pin);
    await this.field('Confirmer le nouveau PIN *').fill(chosen.pin);
    await this.button("Enregistrer mes accès et ouvrir l'application").click();
  }

  async openModule(shortName: string): Promise<void> {
    await this.page.getByRole('region', { name: 'Accès rapide aux cinq modules' }).getByRole('button', { name: new RegExp(`^${shortName}`) }).click();
    await this.page.locator('.module-page').waitFor();
  }

  formField(label: string): Locator {
    return this.page.locator('.ws-field').filter({ has: this.page.locator('label', { hasText: label }) }).locator('input, select, textarea').first();
  }

  /** A dues entry of 5 000 called for `tiers`, `paid` paid, under receipt number `code` (the phone list shows it). */
  async createDues(code: string, tiers: string, paid: string): Promise<void> {
    await this.button('Ajouter Cotisation ou dépense').click();
    await this.formField('N° reçu').fill(code);
    await this.formField('Ménage').fill(tiers);
    await this.formField('Objet').selectOption('Cotisation mensuelle propreté/veille');
    await this.formField('Mode').selectOption('Espèces carnet trésorier');
    await this.formField('appelé').fill('5000');
    await this.formField('encaiss').fill(paid);
    await this.submit().click();
  }

  /** Signs in from the join screen's direct tab, for an account without a password. */
  async signIn(identifiant: string, pin: string): Promise<void> {
    await this.button('Connexion directe').click();
    await this.field('Identifiant collaborateur *').fill(identifiant);
    await this.field('Code PIN personnel à 6 chiffres *').fill(pin);
    await this.button("Se connecter à l'équipe").click();
  }

  /** The drafts the desktop refused, listed under the band. */
  unsynced(): Locator {
    return this.page.locator('.unsynced');
  }

  /** The refused draft whose card shows `text`. */
  unsyncedItem(text: string): Locator {
    return this.page.locator('.unsynced__item', { hasText: text });
  }

  /** The band's count of drafts waiting to be sent, '' when none. */
  async pending(): Promise<string> {
    const strong = this.banner().locator('strong').filter({ hasText: 'en attente' });
    return (await strong.count()) === 0 ? '' : ((await strong.textContent()) ?? '');
  }

  /** Opens the edit form of the row showing `text`, from its actions sheet. */
  async editRow(text: string): Promise<void> {
    await this.row(text).getByRole('button', { name: /^Actions pour / }).click();
    await this.button("Modifier l'enregistrement").click();
  }

  submit(): Locator {
    return this.page.getByRole('form').getByRole('button', { name: /^(Enregistrer|Mettre à jour)$/ });
  }

  row(text: string): Locator {
    return this.page.locator('.ws-table tbody tr', { hasText: text });
  }

  info(): Locator {
    return this.page.locator('.ws-info');
  }

  /** The session token this tab holds, as the page keeps it. */
  token(): Promise<string | null> {
    return this.page.evaluate(() => sessionStorage.getItem('veldor-wifi-secondary-token'));
  }

  async screenshot(path: string, theme: 'clair' | 'sombre'): Promise<void> {
    await this.page.evaluate((t) => {
      document.documentElement.dataset.theme = t;
    }, theme);
    await this.page.screenshot({ path, fullPage: false });
  }
}
