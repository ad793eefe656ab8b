// Page model of the application inside the desktop window, driven through
// WebDriver: controls are found by their visible label or text, as a user
// (or a screen reader) finds them.
import type { NativeSession } from '../support/native';

function literal(text: string): string {
  // XPath 1.0 has no escapes: split on apostrophes.
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text
    .split("'")
    .map((part) => `'${part}'`)
    .join(`, "'", `)})`;
}

export class NativeApp {
  constructor(readonly session: NativeSession) {}

  async waitForText(text: string): Promise<void> {
    await this.session.waitForXPath(`//*[normalize-space(text())=${literal(text)}]`);
  }

  async waitForHeading(start: string): Promise<string> {
    const element = await this.session.waitForXPath(`//h1[starts-with(normalize-space(), ${literal(start)})]`);
    return this.session.execute<string>('return arguments[0].textContent.trim()', { 'element-6066-11e4-a52e-4f735466cecf': element });
  }

  /** Types into the field whose label reads `label`. */
  async fill(label: string, value: string): Promise<void> {
    const field = await this.session.waitForXPath(`//*[@id=//label[normalize-space()=${literal(label)}]/@for]`);
    await this.session.clear(field);
    await this.session.type(field, value);
  }

  async press(button: string): Promise<void> {
    const element = await this.session.waitForXPath(
      `//button[normalize-space()=${literal(button)} or @aria-label=${literal(button)}]`,
    );
    await this.session.click(element);
  }

  // --- the journeys

  async createOwner(identifiant: string, pin: string, organisation: string): Promise<void> {
    await this.waitForText("Initialisation de l'appareil maître");
    await this.fill('Identifiant du Propriétaire *', identifiant);
    await this.fill('Code PIN personnel (6 chiffres) *', pin);
    await this.press('Configurer ma structure');
    await this.fill('Nom de votre structure', organisation);
    await this.press('Créer le compte et démarrer');
  }

  async unlock(pin: string): Promise<void> {
    await this.fill('Code PIN (6 chiffres) *', pin);
    await this.press("Déverrouiller l'application");
  }
}
