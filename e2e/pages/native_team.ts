// Page model of the team screen inside the desktop window, driven through
// WebDriver; controls found by their label or text.
import type { NativeSession } from '../support/native';
import { cropPng } from '../support/png';
import { ELEMENT, literal, type NativeApp } from './native_app';

const SERVER = "//section[@aria-labelledby='team-server-title']";
const INVITATION = "//section[@aria-labelledby='team-invitation-title']";

export class NativeTeam {
  readonly session: NativeSession;

  constructor(readonly app: NativeApp) {
    this.session = app.session;
  }

  async open(): Promise<void> {
    await this.app.press('Équipe');
    await this.session.waitForXPath(SERVER);
  }

  badge(): Promise<string> {
    return this.app.textOf(`${SERVER}//span[contains(@class, 'team-badge')]`);
  }

  /** Waits until the badge reads what `test` accepts; answers its text. */
  async waitForBadge(test: (text: string) => boolean, ms = 20_000): Promise<string> {
    const deadline = Date.now() + ms;
    for (;;) {
      const text = await this.badge();
      if (test(text)) return text;
      if (Date.now() > deadline) throw new Error(`badge : ${text}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  /** Waits for the screen's message line to read `text` (or match it). */
  async waitForMessage(text: string | RegExp): Promise<string> {
    const deadline = Date.now() + 30_000;
    for (;;) {
      const shown = await this.app.textOf(`${SERVER}//p[contains(@class, 'message')]`).catch(() => '');
      if (typeof text === 'string' ? shown === text : text.test(shown)) return shown;
      if (Date.now() > deadline) throw new Error(`message : ${shown}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  async create(nom: string, identifiant: string, pin: string, motDePasse: string): Promise<void> {
    await this.app.fill('Nom complet *', nom);
    await this.app.fill('Identifiant *', identifiant);
    await this.app.fill('PIN (6 chiffres) *', pin);
    await this.app.fill('Mot de passe *', motDePasse);
    await this.app.press('Créer collaborateur & invitation 15 min');
  }

  code(): Promise<string> {
    return this.app.textOf(`${INVITATION}//strong[contains(@class, 'team-code')]`);
  }

  link(): Promise<string> {
    return this.app.textOf(`${INVITATION}//span[contains(@class, 'team-link__url')]`);
  }

  /** The QR code as the window shows it, cut out of a screenshot of the window. */
  async qrImage(): Promise<Buffer> {
    const img = await this.session.waitForXPath(`${INVITATION}//img`);
    await this.session.execute("arguments[0].scrollIntoView({ block: 'center' })", { [ELEMENT]: img });
    await this.session.settled(img);
    const box = await this.session.execute<{ x: number; y: number; w: number; h: number; ratio: number }>(
      `const r = arguments[0].getBoundingClientRect();
       return { x: r.left, y: r.top, w: r.width, h: r.height, ratio: window.devicePixelRatio || 1 };`,
      { [ELEMENT]: img },
    );
    // A margin of white around the code (its padding) is part of the cut.
    const margin = 8;
    const shot = await this.session.screenshot();
    return cropPng(
      shot,
      (box.x - margin) * box.ratio,
      (box.y - margin) * box.ratio,
      (box.w + 2 * margin) * box.ratio,
      (box.h + 2 * margin) * box.ratio,
    );
  }

  private deviceRow(who: string): string {
    return `//section[@aria-labelledby='team-devices-title']//tbody/tr[td[1][normalize-space()=${literal(who)}]]`;
  }

  async waitForDevice(who: string): Promise<void> {
    await this.session.waitForXPath(this.deviceRow(who));
  }

  async revokeDevice(who: string): Promise<void> {
    const button = await this.session.waitForXPath(`${this.deviceRow(who)}//button[normalize-space()='Révoquer cet appareil']`);
    await this.app.click(button);
  }

  async pressOnAccount(identifiant: string, button: string): Promise<void> {
    const element = await this.session.waitForXPath(
      `//section[@aria-labelledby='team-table-title']//tbody/tr[td[1][normalize-space()=${literal(identifiant)}]]//button[normalize-space()=${literal(button)}]`,
    );
    await this.app.click(element);
  }

  /** True while a device row shows for `who`. */
  async hasDevice(who: string): Promise<boolean> {
    const found = await this.session.execute<number>(
      `return document.evaluate(arguments[0], document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null).snapshotLength;`,
      this.deviceRow(who),
    );
    return found > 0;
  }
}
