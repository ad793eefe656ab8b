// Page model of the lock screen.
import type { Locator, Page } from 'playwright-core';

export class LockPage {
  constructor(readonly page: Page) {}

  static async waitFor(page: Page): Promise<LockPage> {
    const lock = new LockPage(page);
    await lock.unlockButton().waitFor();
    return lock;
  }

  /** The sentence under the title. */
  reason(): Locator {
    return this.page.locator('.lock-head .gate-subtitle');
  }

  account(): Locator {
    return this.page.getByLabel('Compte *', { exact: true });
  }

  pin(): Locator {
    return this.page.getByLabel('Code PIN (6 chiffres) *', { exact: true });
  }

  keypad(): Locator {
    return this.page.getByRole('group', { name: 'Clavier numérique PIN' });
  }

  key(label: string): Locator {
    return this.keypad().getByRole('button', { name: label, exact: true });
  }

  async typeOnKeypad(digits: string): Promise<void> {
    for (const d of digits) await this.key(d).click();
  }

  status(): Locator {
    return this.page.locator('#lock-status');
  }

  /** The message line; empty while there is nothing to say. */
  message(): Locator {
    return this.page.locator('.gate-card [role="alert"]');
  }

  unlockButton(): Locator {
    return this.page.getByRole('button', { name: "Déverrouiller l'application" });
  }

  /** Filled dots and whether they are drawn in the error colour. */
  dots(): Promise<{ filled: number; error: boolean }> {
    return this.page.evaluate(() => ({
      filled: document.querySelectorAll('.pin-dot.is-filled').length,
      error: document.querySelector('.pin-dots')?.classList.contains('is-error') ?? false,
    }));
  }

  async pinIsRed(): Promise<boolean> {
    return (await this.pin().getAttribute('aria-invalid')) === 'true';
  }

  /** Types the PIN in the field and presses Enter. */
  async signInWithKeyboard(pin: string, identifiant?: string): Promise<void> {
    if (identifiant !== undefined) await this.account().fill(identifiant);
    await this.pin().fill(pin);
    await this.pin().press('Enter');
  }
}
