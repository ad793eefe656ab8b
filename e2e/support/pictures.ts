// Pictures for people to look at, each taken only once the test has asserted
// the state it shows: the element the picture is about is on screen, within
// the window's width, and nothing scrolls sideways.
import type { Locator, Page } from 'playwright-core';
import { expect } from 'vitest';
import { AppChrome } from '../pages/app';
import { settled } from './settled';

export async function pictureOf(page: Page, shown: Locator, path: string, fullPage = false): Promise<void> {
  await shown.waitFor();
  await settled(page);
  const box = await shown.boundingBox();
  const width = page.viewportSize()?.width ?? 0;
  expect(box, `${path} : élément absent`).not.toBeNull();
  expect(box!.x, `${path} : déborde à gauche`).toBeGreaterThanOrEqual(-1);
  expect(box!.x + box!.width, `${path} : déborde à droite`).toBeLessThanOrEqual(width + 1);
  expect(await new AppChrome(page).overflowsHorizontally(), `${path} : défilement horizontal`).toBe(false);
  await page.screenshot({ path, fullPage });
}
