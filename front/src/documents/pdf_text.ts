// How a table cell's text may break in the PDF and on the preview sheet: dates, codes and amounts never
// do; long unbroken strings (a SHA-256 fingerprint, a "<table>:<id>" target)
// may, at their separators or every few characters, instead of widening their
// column until the table runs off the page.
import { is_whole_text } from '../workspace/whole_text';

/** Zero-width space: a break opportunity the Roboto faces carry, invisible when not used. */
const BREAK = '\u200b';
/** Longer than this, a word without spaces gets break opportunities. */
const LONG_WORD = 18;
/** A run of letters and digits this long may break inside (fingerprints). */
const RUN = 16;

function breakable_word(word: string): string {
  if (word.length <= LONG_WORD) return word;
  return word
    .replace(/([:/_.\-])/g, `$1${BREAK}`)
    .replace(new RegExp(`[A-Za-z0-9]{${RUN}}(?=[A-Za-z0-9])`, 'g'), (run) => run + BREAK);
}

export interface PdfCellText {
  text: string;
  /** Kept on one line whatever the column's width. */
  noWrap?: true;
}

/** "Total encaissé : 421 000 FCFA · …": an amount inside a sentence keeps its digits and currency together. */
const AMOUNT_IN_TEXT = /\d{1,3}(?:[ \u202f]\d{3})+(?:,\d+)?(?: [A-Z]{2,5}\b)?|\d+(?:,\d+)? [A-Z]{2,5}\b/g;

function glued_amounts(text: string): string {
  return text.replace(AMOUNT_IN_TEXT, (amount) => amount.replace(/ /g, '\u00a0'));
}

export function pdf_cell_text(text: string): PdfCellText {
  if (is_whole_text(text)) return { text, noWrap: true };
  return { text: glued_amounts(text).split(/(\s+)/).map(breakable_word).join('') };
}
