// The self-contained print page: every data text escaped, printed from an invisible frame.
import { with_full_stop } from './words';
import type { A4Document, DocumentFrame, HAlign, Orientation, VAlign } from './model';
import { SHORT_LABEL } from './pdf_style';
import { PRINT_SENT, PRINT_WINDOW } from './texts';

const PRINT_DELAY_MS = 180;
const FRAME_LIFETIME_MS = 3000;
const PADDING: Record<string, string> = { compact: '6px 9px', normal: '10px 12px', confort: '14px 16px' };

export function escape_html(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

const STYLE = (o: Orientation) => `
@page { size: A4 ${o}; margin: ${o === 'landscape' ? '10mm' : '12mm'}; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; box-sizing: border-box; }
body { margin: 0; font-family: Inter, Arial, sans-serif; color: #111318; background: #fff; }
.stripe { height: 5px; background: linear-gradient(90deg, #1D3F91 74%, #E8A808 74%); }
.head { display: grid; grid-template-columns: 1fr 116px 1fr; gap: 10px; padding: 8px 0; border-bottom: 2px solid #1D3F91; }
.org { font-size: 15px; font-weight: bold; color: #1D3F91; }
.logo img { max-height: 54px; max-width: 110px; display: block; margin: 0 auto; }
.right { font-size: 11.5px; color: #334155; text-align: right; }
h1 { font-size: 16px; text-transform: uppercase; text-align: center; color: #1D3F91; }
.sub { text-align: center; font-size: 11px; color: #526072; }
.pairs { display: grid; gap: 8px 10px; margin-bottom: 10px; }
.pair { border: 0.75pt solid #CBD5E1; border-radius: 5px; background: #F8FAFC; padding: 5px 8px; }
.pair.wide { grid-column: 1 / -1; }
.pair.amount { background: #EEF2FF; }
.pair.amount .v { font-weight: bold; color: #1D3F91; text-align: right; }
.l { font-size: 9.5px; font-weight: bold; text-transform: uppercase; color: #475569; }
.v { font-size: 12px; }
table { width: 100%; border-collapse: collapse; border: 1pt solid #64748B; margin-bottom: 10px; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
th { background: #1D3F91; color: #fff; border: 0.75pt solid #93A8D8; }
td { border: 0.75pt solid #94A3B8; }
tbody tr:nth-child(even) td { background: #F8FAFC; }
tr.totals td { background: #E4E7EC; font-weight: bold; }
.section { margin: 6px 0; font-size: 11.5px; line-height: 1.45; }
.section h2 { font-size: 12.5px; color: #1D3F91; margin: 0 0 4px; }
.section.simple, .section.juridique { border-radius: 6px; padding: 8px 10px; }
.section.simple { border: 0.75pt solid #CBD5E1; background: #F8FAFC; }
.section.juridique { border: 0.75pt solid #E8A808; background: #FFFBEB; }
.words { border: 0.75pt solid #1D3F91; background: #EEF2FF; font-size: 11.5px; padding: 6px 8px; margin: 6px 0; }
.words b:first-child { color: #1D3F91; }
.sign { width: 270px; margin: 18px 0 0 auto; text-align: center; font-size: 12px; break-inside: avoid; }
.sign .imgs { display: flex; justify-content: center; gap: 8px; }
.sign .sig { max-height: 66px; max-width: 130px; }
.sign .stamp { max-height: 76px; max-width: 76px; }
.sign .room { color: #5A6070; margin: 18px 0 32px; }
.sign .who { font-weight: bold; color: #1D3F91; }
footer { display: flex; justify-content: space-between; border-top: 1px solid #CBD5E1; margin-top: 14px; padding-top: 4px; font-size: 10.5px; color: #5A6070; }
`;

function lines(items: readonly string[]): string {
  return items.map((l) => `<div>${escape_html(l)}</div>`).join('');
}

// As on the preview sheet: a cell sits in the middle of its row unless told otherwise.
function cell(tag: 'th' | 'td', text: string, h: HAlign | undefined, pad: string | undefined, v: VAlign | undefined = undefined): string {
  const style = `text-align:${h ?? 'left'};vertical-align:${v ?? 'middle'};padding:${PADDING[pad ?? 'normal'] ?? PADDING.normal}`;
  return `<${tag} style="${style}">${escape_html(text)}</${tag}>`;
}

function table(doc: A4Document): string {
  const n = doc.entetes.length;
  const col = (i: number) => doc.alignements?.[i];
  const head = doc.entetes
    .map((t, i) => {
      const s = doc.alignementsEntetes?.[i];
      return cell('th', t, s?.h ?? col(i), s?.pad ?? doc.densiteTableau, s?.v);
    })
    .join('');
  const body = doc.lignes
    .map((row, r) => {
      const cells = Array.from({ length: n }, (_, i) => {
        const s = doc.alignementsCellules?.[r]?.[i];
        return cell('td', row[i] ?? '', s?.h ?? col(i), s?.pad ?? doc.densiteTableau, s?.v);
      });
      return doc.hauteurLigneMm === undefined ? `<tr>${cells.join('')}</tr>` : `<tr style="height:${doc.hauteurLigneMm}mm">${cells.join('')}</tr>`;
    })
    .join('');
  const totals = doc.ligneTotaux
    ? `<tr class="totals">${Array.from({ length: n }, (_, i) => cell('td', doc.ligneTotaux?.[i] ?? '', col(i), doc.densiteTableau)).join('')}</tr>`
    : '';
  const size = doc.orientation === 'landscape' ? 11 : 12;
  return `<table style="font-size:${size}px"><thead><tr>${head}</tr></thead><tbody>${body}${totals}</tbody></table>`;
}

/** The whole print page as text; data texts are escaped. */
export function print_page_html(doc: A4Document, frame: DocumentFrame): string {
  const o: Orientation = doc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const logo = frame.logo ? `<img src="${escape_html(frame.logo)}" alt="">` : '';
  const pairs = (doc.pairesFiche ?? [])
    .map((p) => {
      const cls = `pair${p.pleineLargeur ? ' wide' : ''}${p.estMontant ? ' amount' : ''}`;
      return `<div class="${cls}"><div class="l">${escape_html(p.libelle)}</div><div class="v">${escape_html(p.valeur)}</div></div>`;
    })
    .join('');
  const sections = (doc.sections ?? [])
    .map((s) => {
      const bullets = s.points?.length ? `<ul>${s.points.map((b) => `<li>${escape_html(b)}</li>`).join('')}</ul>` : '';
      const paragraphs = s.paragraphes.map((p) => `<p>${escape_html(p)}</p>`).join('');
      return `<div class="section ${s.encadre ?? ''}"><h2>${escape_html(s.titre)}</h2>${paragraphs}${bullets}</div>`;
    })
    .join('');
  const words = frame.sommeEnLettres
    ? `<div class="words"><b>${escape_html(frame.sommeEnLettres.intitule)}</b> <b>${escape_html(with_full_stop(frame.sommeEnLettres.texte))}</b></div>`
    : '';
  const sig = doc.signable && frame.signature ? signature(frame.signature) : '';
  const columns = o === 'landscape' ? 3 : 2;
  return `<!doctype html><html lang="fr"><head><meta charset="utf-8"><title>${escape_html(frame.titre)}</title><style>${STYLE(o)}</style></head><body>
<div class="stripe"></div>
<div class="head"><div><div class="org">${lines(frame.enTeteGauche.slice(0, 1))}</div>${lines(frame.enTeteGauche.slice(1))}</div><div class="logo">${logo}</div><div class="right">${lines(frame.enTeteDroite)}</div></div>
<h1>${escape_html(frame.titre)}</h1>${doc.sousTitre ? `<p class="sub">${escape_html(doc.sousTitre)}</p>` : ''}
${pairs ? `<div class="pairs" style="grid-template-columns:repeat(${columns},1fr)">${pairs}</div>` : ''}
${doc.entetes.length > 0 ? table(doc) : ''}${sections}${words}${sig}
<footer><span></span><span>${SHORT_LABEL[o]} · Page 1 sur 1</span></footer>
</body></html>`;
}

function signature(s: NonNullable<DocumentFrame['signature']>): string {
  const imgs = [
    s.imageSignature ? `<img class="sig" src="${escape_html(s.imageSignature)}" alt="">` : '',
    s.imageCachet ? `<img class="stamp" src="${escape_html(s.imageCachet)}" alt="">` : '',
  ].join('');
  const middle = imgs
    ? `<div class="imgs">${imgs}</div><div><i>${escape_html(s.mention)}</i></div>`
    : `<div class="room">${escape_html(s.mention)}</div>`;
  const who = s.signataire ? `<div class="who">${escape_html(s.signataire)}</div>` : '';
  return `<div class="sign"><div>${escape_html(s.lieuDate)}</div><div><b>${escape_html(s.fonction)}</b></div>${middle}${who}</div>`;
}

export interface PrintOutcome {
  ok: boolean;
  message: string;
}

/** Writes the page into an invisible frame and opens its print dialog. */
export function print_document(doc: A4Document, frame: DocumentFrame): PrintOutcome {
  return print_html(print_page_html(doc, frame));
}

/** Prints a self-contained page from an invisible frame. */
export function print_html(html: string): PrintOutcome {
  const holder = document.createElement('iframe');
  holder.setAttribute('aria-hidden', 'true');
  holder.style.cssText = 'position:fixed;width:0;height:0;border:0;right:0;bottom:0';
  try {
    document.body.appendChild(holder);
    const inner = holder.contentDocument;
    const view = holder.contentWindow;
    if (!inner || !view) {
      holder.remove();
      window.print();
      return { ok: true, message: PRINT_WINDOW };
    }
    inner.open();
    inner.write(html);
    inner.close();
    setTimeout(() => {
      try {
        view.focus();
        view.print();
      } catch {
        window.print();
      }
      setTimeout(() => holder.remove(), FRAME_LIFETIME_MS);
    }, PRINT_DELAY_MS);
    return { ok: true, message: PRINT_SENT };
  } catch {
    holder.remove();
    window.print();
    return { ok: true, message: PRINT_WINDOW };
  }
}
