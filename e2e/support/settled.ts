// Waits until the page stands still: fonts loaded and no animation or
// transition running (drawers and dialogs slide in, themes fade).
import type { Page } from 'playwright-core';

export async function settled(page: Page): Promise<void> {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  // A spinner turns for as long as its work runs: it never ends, so it does not count.
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity),
  );
}
