// One preview sheet drawn at its full size; Preact escapes every text.
import { is_whole_text } from '../workspace/whole_text';
import { pdf_cell_text } from './pdf_text';
import { with_full_stop } from './words';
import type { A4Document, CellSetting, DocumentFrame, HAlign, PreviewPage } from './model';

const CELL_PADDING: Record<string, string> = { compact: '6px 9px', normal: '10px 12px', confort: '14px 16px' };

function cell_style(setting: CellSetting | undefined, column: HAlign | undefined, density: string) {
  return {
    textAlign: setting?.h ?? column ?? 'left',
    verticalAlign: setting?.v ?? 'middle',
    padding: CELL_PADDING[setting?.pad ?? density] ?? CELL_PADDING.normal,
  };
}

function SheetTable({ doc, page }: { doc: A4Document; page: PreviewPage }) {
  const col = (i: number) => doc.alignements?.[i];
  const rows = doc.lignes.slice(page.debut, page.fin);
  return (
    <table class="a4-table">
      <thead>
        <tr>
          {doc.entetes.map((h, i) => (
            <th key={i} scope="col" style={cell_style(doc.alignementsEntetes?.[i], col(i), doc.densiteTableau)}>
              {h}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row, r) => (
          <tr key={page.debut + r} style={doc.hauteurLigneMm === undefined ? undefined : { height: `${doc.hauteurLigneMm}mm` }}>
            {doc.entetes.map((_, i) => (
              <td key={i} class={is_whole_text(row[i] ?? '') ? 'a4-whole' : undefined} style={cell_style(doc.alignementsCellules?.[page.debut + r]?.[i], col(i), doc.densiteTableau)}>
                {pdf_cell_text(row[i] ?? '').text}
              </td>
            ))}
          </tr>
        ))}
        {page.ligneTotaux && doc.ligneTotaux && (
          <tr class="a4-table__totals">
            {doc.entetes.map((_, i) => (
              <td key={i} class="a4-whole" style={cell_style(undefined, col(i), doc.densiteTableau)}>
                {doc.ligneTotaux?.[i] ?? ''}
              </td>
            ))}
          </tr>
        )}
      </tbody>
    </table>
  );
}

function Signature({ sig }: { sig: NonNullable<DocumentFrame['signature']> }) {
  const images = sig.imageSignature || sig.imageCachet;
  return (
    <div class="a4-sign">
      <p>{sig.lieuDate}</p>
      <p class="a4-sign__role">{sig.fonction}</p>
      {images ? (
        <>
          <div class="a4-sign__images">
            {sig.imageSignature && <img class="a4-sign__sig" src={sig.imageSignature} alt="" />}
            {sig.imageCachet && <img class="a4-sign__stamp" src={sig.imageCachet} alt="" />}
          </div>
          <p class="a4-sign__note">{sig.mention}</p>
        </>
      ) : (
        <p class="a4-sign__room">{sig.mention}</p>
      )}
      {sig.signataire && <p class="a4-sign__who">{sig.signataire}</p>}
    </div>
  );
}

export interface SheetProps {
  doc: A4Document;
  frame: DocumentFrame;
  page: PreviewPage;
  subtitle: string;
}

export function Sheet({ doc, frame, page, subtitle }: SheetProps) {
  const landscape = doc.orientation === 'landscape';
  const [org, ...levels] = frame.enTeteGauche;
  return (
    <article class={landscape ? 'a4-sheet a4-sheet--landscape' : 'a4-sheet'}>
      <div class="a4-stripe" />
      <header class="a4-head">
        <div class="a4-head__left">
          <p class="a4-head__org">{org}</p>
          {levels.map((l, i) => (
            <p key={i}>{l}</p>
          ))}
        </div>
        <div class="a4-head__logo">{frame.logo && <img src={frame.logo} alt="" />}</div>
        <div class="a4-head__right">
          {[...frame.enTeteDroite, frame.ligneFormat].map((l, i) => (
            <p key={i}>{l}</p>
          ))}
        </div>
      </header>
      <h2 class="a4-title">{frame.titre}</h2>
      <p class="a4-subtitle">{subtitle}</p>
      {doc.pairesFiche && doc.pairesFiche.length > 0 && (
        <div class="a4-pairs">
          {doc.pairesFiche.map((p, i) => (
            <div key={i} class={`a4-pair${p.pleineLargeur ? ' a4-pair--wide' : ''}${p.estMontant ? ' a4-pair--amount' : ''}`}>
              <span class="a4-pair__label">{p.libelle}</span>
              <span class="a4-pair__value">{p.valeur}</span>
            </div>
          ))}
        </div>
      )}
      {doc.entetes.length > 0 && <SheetTable doc={doc} page={page} />}
      {page.dernierePage && frame.sommeEnLettres && (
        <p class="a4-words">
          <strong>{frame.sommeEnLettres.intitule}</strong> {with_full_stop(frame.sommeEnLettres.texte)}
        </p>
      )}
      {(doc.sections ?? []).map((s, i) => (
        <section key={i} class={`a4-section${s.encadre ? ` a4-section--${s.encadre}` : ''}`}>
          <h3>{s.titre}</h3>
          {s.paragraphes.map((p, j) => (
            <p key={j}>{p}</p>
          ))}
          {s.points && s.points.length > 0 && (
            <ul>
              {s.points.map((b, j) => (
                <li key={j}>{b}</li>
              ))}
            </ul>
          )}
        </section>
      ))}
      {page.dernierePage && doc.signable && frame.signature && <Signature sig={frame.signature} />}
      <footer class="a4-foot">
        <span>{org}</span>
        <strong>{page.piedDePage}</strong>
      </footer>
    </article>
  );
}
