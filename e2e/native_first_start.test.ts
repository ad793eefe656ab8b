// The president's first morning in the desktop window: set-up, dashboard,
// then the lock screen when the program is started again, with the data kept.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NativeApp } from './pages/native_app';
import { NativeHarness } from './support/native';

const harness = new NativeHarness();

beforeAll(() => harness.start());
afterAll(() => harness.stop());

describe('first start in the desktop window', () => {
  it('creates the owner, then unlocks with the PIN after a restart, data kept', async () => {
    const first = await harness.launch();
    try {
      const app = new NativeApp(first);
      await app.createOwner('  Président ', '246810', 'Association Bloc B');
      expect(await app.waitForHeading('Tableau de bord')).toBe('Tableau de bord — Association Bloc B');
      await app.press('Charger des exemples (5 modules)');
      await app.waitForText('15');
    } finally {
      await first.close();
    }

    const second = await harness.launch();
    try {
      const app = new NativeApp(second);
      await app.unlock('246810');
      expect(await app.waitForHeading('Tableau de bord')).toBe('Tableau de bord — Association Bloc B');
      const accounts = await second.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         const open = indexedDB.open('veldor_com_veldor_solvane');
         open.onsuccess = () => {
           const all = open.result.transaction('comptes').objectStore('comptes').getAll();
           all.onsuccess = () => done(all.result.map((a) => a.identifiant).join(','));
         };`,
      );
      expect(accounts).toBe('Président');
    } finally {
      await second.close();
    }
  });
});
