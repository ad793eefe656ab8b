// What every screen of the application shares: its address, the theme and the
// header's buttons, found by their accessible names.
import type { Locator, Page } from 'playwright-core';

export const APP_NAME = 'VELDOR Solvane Pro';

export function appUrl(baseUrl: string): string {
  return new URL('index.html', baseUrl).href;
}

export class AppChrome {
  constructor(readonly page: Page) {}

  header(): Locator {
    return this.page.getByRole('banner');
  }

  headerButton(name: string): Locator {
    return this.header().getByRole('button', { name, exact: true });
  }

  /** "clair" or "sombre", as the window shows it. */
  theme(): Promise<string | null> {
    return this.page.evaluate(() => document.documentElement.dataset.theme ?? null);
  }

  async toggleTheme(): Promise<void> {
    await this.headerButton('Changer de thème').click();
  }

  async lock(): Promise<void> {
    await this.headerButton('Verrouiller la session').click();
  }

  sidebar(): Locator {
    return this.page.getByRole('navigation', { name: 'Navigation principale' });
  }

  bottomBar(): Locator {
    return this.page.getByRole('navigation', { name: 'Navigation rapide' });
  }

  drawer(name: 'Menu principal' | 'Menu Plus'): Locator {
    return this.page.getByRole('dialog', { name });
  }

  contextBar(): Locator {
    return this.page.locator('.context-bar');
  }

  async back(): Promise<void> {
    await this.page.getByRole('button', { name: 'Retour', exact: true }).first().click();
  }

  /**
   * Opens a screen from the sidebar (`sidebarName`) when it shows, else from
   * the modules drawer (`drawerName`).
   */
  async openScreen(sidebarName: string, drawerName: string): Promise<void> {
    const entry = this.sidebar().getByRole('button', { name: sidebarName, exact: true });
    if (await entry.isVisible()) {
      await entry.click();
      return;
    }
    await this.headerButton('Menu principal').click();
    await this.drawer('Menu principal').getByRole('button', { name: drawerName, exact: true }).click();
  }

  /** True when the page is wider than the window (a horizontal scroll bar on a phone). */
  overflowsHorizontally(): Promise<boolean> {
    return this.page.evaluate(
      () => document.documentElement.scrollWidth > document.documentElement.clientWidth,
    );
  }
}
