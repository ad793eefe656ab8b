// Page model of the application inside the desktop window, driven through
// WebDriver: controls are found by their visible label or text, as a user
// (or a screen reader) finds them.
import type { NativeSession } from '../support/native';

export function literal(text: string): string {
  // XPath 1.0 has no escapes: split on apostrophes.
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text
    .split("'")
    .map((part) => `'${part}'`)
    .join(`, "'", `)})`;
}

export const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class NativeApp {
  constructor(readonly session: NativeSession) {}

  /**
   * Brings the element to the middle of the window, then clicks it: the
   * driver does not scroll a control the window's lower edge cuts through,
   * and its click then lands nowhere.
   */
  async click(element: string): Promise<void> {
    await this.session.execute("arguments[0].scrollIntoView({ block: 'center' })", { [ELEMENT]: element });
    await this.settled(element);
    await this.session.click(element);
  }

  /**
   * Waits until the element stays put: a screen still filling in (a table
   * arriving above it) would move it between the driver's aim and its click.
   */
  private async settled(element: string): Promise<void> {
    const where = () =>
      this.session.execute<string>('const r = arguments[0].getBoundingClientRect(); return `${r.x},${r.y}`', { [ELEMENT]: element });
    let previous = await where();
    for (let i = 0; i < 20; i++) {
      await new Promise((r) => setTimeout(r, 100));
      const now = await where();
      if (now === previous) return;
      previous = now;
    }
  }

  async waitForText(text: string): Promise<void> {
    await this.session.waitForXPath(`//*[normalize-space(text())=${literal(text)}]`);
  }

  async waitForHeading(start: string): Promise<string> {
    const element = await this.session.waitForXPath(`//h1[starts-with(normalize-space(), ${literal(start)})]`);
    return this.session.execute<string>('return arguments[0].textContent.trim()', { [ELEMENT]: element });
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
    await this.click(element);
  }

  /** The trimmed text of the first element `xpath` finds, once it is there. */
  async textOf(xpath: string): Promise<string> {
    const element = await this.session.waitForXPath(xpath);
    return this.session.execute<string>('return arguments[0].textContent.trim()', { [ELEMENT]: element });
  }

  // --- the module workspace

  async openModule(name: string): Promise<void> {
    const button = await this.session.waitForXPath(
      `//section[contains(@class, 'quick-access')]//button[.//*[normalize-space()=${literal(name)}]]`,
    );
    await this.click(button);
    await this.waitForHeading(name);
  }

  /** The line under the module's title: "3 éléments (exemples)", "1 élément"… */
  countLine(): Promise<string> {
    return this.textOf(`//section[contains(@class, 'module-page')]//p[contains(@class, 'page-subtitle')]`);
  }

  /** The message shown above the list after an action. */
  async waitForInfo(text: string): Promise<void> {
    await this.session.waitForXPath(`//*[contains(@class, 'ws-info')]//span[normalize-space()=${literal(text)}]`);
  }

  /** Presses "CSV" and answers the path the host wrote, as the message names it. */
  async exportCsv(lines: number): Promise<string> {
    const button = await this.session.waitForXPath(`//button[normalize-space()='CSV']`);
    await this.click(button);
    const message = await this.textOf(
      `//*[contains(@class, 'ws-info')]//span[starts-with(normalize-space(), ${literal(`${lines} ligne(s) CSV exportée(s). Fichier enregistré dans : `)})]`,
    );
    return message.replace(/^.*Fichier enregistré dans : /, '');
  }

  private formField(label: string): string {
    return `//div[contains(@class, 'ws-field')][label[contains(normalize-space(), ${literal(label)})]]//*[self::input or self::select or self::textarea]`;
  }

  /** Types into the form field whose label contains `label`. */
  async fillField(label: string, value: string): Promise<void> {
    const field = await this.session.waitForXPath(this.formField(label));
    // Select what is there and type over it, as a person does. WebDriver's
    // clear resets the box without an input event, which the form never sees.
    await this.session.execute('arguments[0].focus(); arguments[0].select()', { [ELEMENT]: field });
    await this.session.type(field, value);
  }

  /** Creates a dues entry of 5 000 called, `paid` paid, for `tiers`, from the module's list. */
  async createDuesEntry(tiers: string, paid: string): Promise<void> {
    await this.press('Ajouter Cotisation ou dépense');
    await this.fillField('Ménage', tiers);
    await this.choose('Objet', 'Cotisation mensuelle propreté/veille');
    await this.choose('Mode', 'Espèces carnet trésorier');
    await this.fillField('appelé', '5000');
    await this.fillField('encaiss', paid);
    await this.press('Enregistrer');
    await this.waitForInfo('Enregistrement créé avec succès.');
  }

  /** Picks `option` in the form's drop-down list whose label contains `label`. */
  async choose(label: string, option: string): Promise<void> {
    const item = await this.session.waitForXPath(`${this.formField(label)}/option[normalize-space()=${literal(option)}]`);
    await this.click(item);
  }

  /** Presses a button on the list row that shows `rowText`. */
  async pressOnRow(rowText: string, button: string): Promise<void> {
    const element = await this.session.waitForXPath(
      `//table[contains(@class, 'ws-table')]//tbody/tr[contains(., ${literal(rowText)})]//button[normalize-space()=${literal(button)} or @aria-label=${literal(button)}]`,
    );
    await this.click(element);
  }

  /** "Version n" of the detail card. */
  detailVersion(): Promise<string> {
    return this.textOf(`//article[contains(@class, 'ws-detail')]//p[starts-with(normalize-space(), 'Version ')]`);
  }

  /** The value the detail card shows under the label that contains `label`. */
  detailValue(label: string): Promise<string> {
    return this.textOf(
      `//article[contains(@class, 'ws-detail')]//div[dt[contains(normalize-space(), ${literal(label)})]]/dd`,
    );
  }

  /** Presses a button inside the dialog named by its title. */
  async pressInDialog(title: string, button: string): Promise<void> {
    const element = await this.session.waitForXPath(
      `//*[@role='dialog' or @role='alertdialog'][.//*[normalize-space()=${literal(title)}]]//button[normalize-space()=${literal(button)}]`,
    );
    await this.click(element);
  }

  /**
   * Hands a file to the file input named `label`, as the system's file chooser
   * would: the page reads it through the same change event.
   */
  async pickFile(label: string, name: string, content: string): Promise<void> {
    const input = await this.session.waitForXPath(`//input[@type='file' and @aria-label=${literal(label)}]`);
    await this.session.execute(
      `const input = arguments[0];
       const files = new DataTransfer();
       files.items.add(new File([arguments[2]], arguments[1], { type: 'application/json' }));
       input.files = files.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      { [ELEMENT]: input },
      name,
      content,
    );
  }

  /** The settings screen's message line, once it reads something starting with `start`. */
  settingsMessage(start: string): Promise<string> {
    return this.textOf(`//*[contains(@class, 'settings-page')]//*[@role='status']/span[starts-with(normalize-space(), ${literal(start)})]`);
  }

  /** The message under the field of an open dialog, once there is one. */
  dialogError(dialog: string): Promise<string> {
    return this.textOf(`//*[@role='dialog' and @aria-label=${literal(dialog)}]//*[@role='alert' and normalize-space()!='']`);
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
