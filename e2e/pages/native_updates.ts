// Page model of the updates screen inside the desktop window.
import type { NativeSession } from '../support/native';
import { NativeApp } from './native_app';

export class NativeUpdates extends NativeApp {
  constructor(session: NativeSession) {
    super(session);
  }

  async open(): Promise<void> {
    await this.press('Mises à jour');
    await this.waitForHeading('Mises à jour & Nouveautés');
  }

  /** The text of the error box, once it shows. */
  error(): Promise<string> {
    return this.textOf(`//*[@role='alert' and contains(@class, 'message--error')]/span`);
  }

  /** The status line, once it starts with `start`. */
  status(start: string): Promise<string> {
    return this.textOf(`//p[@role='status' and starts-with(normalize-space(), '${start}')]`);
  }

  /** The update card's facts line: digest and size. */
  cardFacts(): Promise<string> {
    return this.textOf(`//section[contains(@class, 'update-card')]//p[contains(@class, 'update-card__facts')]`);
  }

  /** The progress block's step and figure. */
  async progress(): Promise<[string, string]> {
    const step = await this.textOf(`//p[contains(@class, 'update-progress__step')]`);
    const figure = await this.textOf(`//p[contains(@class, 'update-progress__figure')]`);
    return [step, figure];
  }

  hasUpdateCard(): Promise<boolean> {
    return this.session.execute<boolean>(`return document.querySelector('.update-card') !== null`);
  }

  /** A row of the `meta` table and the journal's actions, read from the window's store. */
  storeState(): Promise<{ snapshot: Record<string, unknown> | null; journal: string[][] }> {
    return this.session.executeAsync(
      `const done = arguments[arguments.length - 1];
       const open = indexedDB.open('veldor_com_veldor_solvane');
       open.onsuccess = () => {
         const tx = open.result.transaction(['meta', 'journal']);
         const meta = tx.objectStore('meta').get('sauvegarde_preventive_avant_maj');
         const journal = tx.objectStore('journal').index('horodatage').getAll();
         tx.oncomplete = () => {
           done({
             snapshot: meta.result ? meta.result.valeur : null,
             journal: journal.result.map((e) => [e.utilisateur, e.action, e.cible, e.details]),
           });
           open.result.close();
         };
       };`,
    );
  }
}
