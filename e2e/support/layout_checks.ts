// Layout faults a person would see, measured in the page: a page wider than
// the window, buttons blown up to several lines, a date, code or amount cut
// over two lines, a dialog or panel running past the window's edges.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';

const PDFS = fileURLToPath(new URL('../../build/layout/pdf/', import.meta.url));
/** A4 in points, and the shortest row a hand can write in (8 mm). */
const MM = 72 / 25.4;
const SHORTEST_ROW_PT = 8 * MM;

/** Tallest a button may be: two lines of text in a comfortable button. */
export const MAX_BUTTON_HEIGHT = 64;

/** One French sentence per fault found; empty when the screen looks right. */
export function layoutFaults(page: Page): Promise<string[]> {
  return page.evaluate((maxButton) => {
    const faults: string[] = [];
    const root = document.documentElement;
    const width = root.clientWidth;
    const height = window.innerHeight;
    const describe = (el: Element): string => {
      const name = el.getAttribute('aria-label') ?? el.textContent?.trim().replace(/\s+/g, ' ') ?? '';
      return `${el.tagName.toLowerCase()}${el.className ? `.${String(el.className).split(' ')[0]}` : ''} « ${name.slice(0, 40)} »`;
    };
    const shown = (el: Element): boolean => {
      const box = el.getBoundingClientRect();
      if (box.width < 1 || box.height < 1) return false;
      const style = getComputedStyle(el);
      return style.visibility !== 'hidden' && style.display !== 'none';
    };
    // Inside a box that scrolls sideways on purpose (a wide table's frame),
    // what lies beyond the window is reached by scrolling that box.
    const scrolledAside = (el: Element): boolean => {
      for (let up = el.parentElement; up !== null && up !== document.body; up = up.parentElement) {
        const overflow = getComputedStyle(up).overflowX;
        if ((overflow === 'auto' || overflow === 'scroll') && up.scrollWidth > up.clientWidth + 1) return true;
      }
      return false;
    };

    if (root.scrollWidth > width + 1) faults.push(`la page défile de côté (${root.scrollWidth} px pour ${width} px)`);

    for (const button of Array.from(document.querySelectorAll('button, [role="button"], [role="radio"]'))) {
      if (!shown(button)) continue;
      const box = button.getBoundingClientRect();
      if (box.height > maxButton) faults.push(`bouton de ${Math.round(box.height)} px de haut : ${describe(button)}`);
      if ((box.left < -1 || box.right > width + 1) && !scrolledAside(button)) {
        faults.push(`bouton coupé par le bord de la fenêtre : ${describe(button)}`);
      }
    }

    // Dates, times, reference codes and amounts: one line each, wherever shown.
    const token =
      /^(\d{2}\/\d{2}\/\d{4}|\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}(:\d{2})?(\.\d+)?Z?|[A-Z]{2,}[0-9]*(-[A-Z0-9]+)+|-?\d{1,3}([\s\u00a0\u202f]\d{3})*(,\d+)?[\s\u00a0\u202f]?(FCFA|CDF|XAF|XOF|F)|[0-9a-f]{8,}…?)$/;
    for (const el of Array.from(document.querySelectorAll('body *'))) {
      const text = el.textContent?.trim() ?? '';
      // Elements holding text only: a badge beside a code is not part of it.
      if (el.children.length > 0 || text === '' || text.length > 40 || !token.test(text)) continue;
      if (!shown(el)) continue;
      const range = document.createRange();
      range.selectNodeContents(el);
      const rects = Array.from(range.getClientRects()).filter((r) => r.width > 0.5).sort((a, b) => a.top - b.top);
      let lines = 0;
      let bottom = -Infinity;
      for (const r of rects) {
        if (r.top >= bottom - r.height / 2) {
          lines += 1;
          bottom = r.bottom;
        } else {
          bottom = Math.max(bottom, r.bottom);
        }
      }
      if (lines > 1) faults.push(`« ${text} » passe sur ${lines} lignes (${describe(el.parentElement ?? el)})`);
    }

    // Open dialogs, drawers, menus and panels stay inside the window.
    for (const panel of Array.from(document.querySelectorAll('[role="dialog"], [role="menu"], [role="listbox"], [role="alertdialog"]'))) {
      if (!shown(panel)) continue;
      const box = panel.getBoundingClientRect();
      if (box.left < -1 || box.top < -1 || box.right > width + 1 || box.bottom > height + 1) {
        faults.push(
          `${describe(panel)} dépasse la fenêtre (${Math.round(box.left)}, ${Math.round(box.top)}, ${Math.round(box.right)}, ${Math.round(box.bottom)})`,
        );
      }
    }
    return faults;
  }, MAX_BUTTON_HEIGHT);
}

interface Word {
  text: string;
  xMin: number;
  xMax: number;
  yMin: number;
  page: number;
}

/** The words of a PDF with their boxes, as poppler reads them, and each page's width. */
function pdf_words(file: string): { words: Word[]; widths: number[] } {
  const xml = execFileSync('pdftotext', ['-bbox', file, '-']).toString();
  const words: Word[] = [];
  const widths: number[] = [];
  for (const pageXml of xml.split('<page ').slice(1)) {
    widths.push(Number(/width="([\d.]+)"/.exec(pageXml)?.[1] ?? 0));
    for (const m of pageXml.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<\/word>/g)) {
      words.push({ xMin: Number(m[1]), yMin: Number(m[2]), xMax: Number(m[3]), text: m[4]!, page: widths.length });
    }
  }
  return { words, widths };
}

/**
 * Saves the document open in the A4 viewer as a PDF (a browser download
 * without the desktop host), turns its pages into images beside the
 * screenshots, and checks them: as many pages as the viewer counts, every
 * word inside its page, and blank-form rows tall enough to write in.
 */
export async function pdfFaults(page: Page, name: string): Promise<string[]> {
  mkdirSync(PDFS, { recursive: true });
  const faults: string[] = [];
  const expected = Number(/sur (\d+)/.exec((await page.locator('.a4-zoom__value').filter({ hasText: /^Page / }).textContent()) ?? '')?.[1]);
  const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Enregistrer PDF', exact: true }).click()]);
  const file = `${PDFS}${name}.pdf`;
  await download.saveAs(file);
  execFileSync('pdftoppm', ['-png', '-r', '50', file, `${PDFS}${name}`]);
  const { words, widths } = pdf_words(file);
  if (widths.length !== expected) faults.push(`${widths.length} page(s) quand le visualiseur en annonce ${expected}`);
  for (const w of words) {
    const width = widths[w.page - 1] ?? 0;
    if (w.xMin < 0 || w.xMax > width + 0.5) faults.push(`« ${w.text} » sort de la page ${w.page}`);
  }
  // An amount read back over two lines: "15 000" then "FCFA", or "15" then "000", on different lines.
  for (let i = 1; i < words.length; i += 1) {
    const [before, word] = [words[i - 1]!, words[i]!];
    const continues = /^\d{1,3}$/.test(before.text) && (/^\d{3}(,\d+)?$/.test(word.text) || /^(FCFA|CDF)$/.test(word.text));
    if (continues && before.page === word.page && Math.abs(before.yMin - word.yMin) > 2) {
      faults.push(`montant coupé en fin de ligne : « ${before.text} » / « ${word.text} » (page ${word.page})`);
    }
  }
  if (name.includes('vierge')) {
    // The row numbers of the first column: one per row, 1 to n, top to bottom.
    const numbers = words.filter((w) => w.page === 1 && /^\d{1,2}$/.test(w.text) && w.xMin < 80).sort((a, b) => a.yMin - b.yMin);
    for (let i = 1; i < numbers.length; i += 1) {
      const pitch = numbers[i]!.yMin - numbers[i - 1]!.yMin;
      if (pitch < SHORTEST_ROW_PT - 0.1) faults.push(`ligne ${numbers[i - 1]!.text} de ${(pitch / MM).toFixed(1)} mm (au moins 8 mm)`);
    }
    if (numbers.length < 10) faults.push(`${numbers.length} lignes numérotées trouvées`);
  }
  return faults;
}
