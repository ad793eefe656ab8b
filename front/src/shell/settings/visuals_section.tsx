// "Logo, signature et cachet…": the three images of the documents, each
// imported from a file, shown or not by its check box, with a small preview.
import type { Structure } from '../../accounts/account_store';
import { IMAGE_ACCEPT } from './image_import';
import {
  APPLY_SIGNATURE,
  APPLY_STAMP,
  BACK_TO_HANDWRITING,
  IMPORT_LOGO,
  IMPORT_SIGNATURE,
  IMPORT_STAMP,
  PREVIEW_LOGO,
  PREVIEW_SIGNATURE,
  PREVIEW_STAMP,
  SHOW_LOGO,
  VISUALS_TITLE,
} from './texts';

export type VisualKey = 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
export type VisualFlag = 'afficherLogo' | 'apposerSignature' | 'apposerCachet';

interface Row {
  image: VisualKey;
  flag: VisualFlag;
  importLabel: string;
  flagLabel: string;
  previewClass: string;
  previewName: string;
}

const ROWS: readonly Row[] = [
  { image: 'logoDataUrl', flag: 'afficherLogo', importLabel: IMPORT_LOGO, flagLabel: SHOW_LOGO, previewClass: 'visual-preview--logo', previewName: PREVIEW_LOGO },
  { image: 'signatureDataUrl', flag: 'apposerSignature', importLabel: IMPORT_SIGNATURE, flagLabel: APPLY_SIGNATURE, previewClass: 'visual-preview--signature', previewName: PREVIEW_SIGNATURE },
  { image: 'cachetDataUrl', flag: 'apposerCachet', importLabel: IMPORT_STAMP, flagLabel: APPLY_STAMP, previewClass: 'visual-preview--stamp', previewName: PREVIEW_STAMP },
];

export interface VisualsSectionProps {
  profile: Structure;
  busy: boolean;
  onImport(image: VisualKey, flag: VisualFlag, file: File): void;
  onFlag(flag: VisualFlag, on: boolean): void;
  onHandwriting(): void;
}

export function VisualsSection(p: VisualsSectionProps) {
  return (
    <section class="card settings-section" aria-labelledby="visuals-title">
      <h2 id="visuals-title">{VISUALS_TITLE}</h2>
      {ROWS.map((row) => {
        const stored = p.profile[row.image];
        const inputId = `visuel-${row.image}`;
        return (
          <div key={row.image} class="visual-row">
            <label class={`button${p.busy ? ' is-disabled' : ''}`} for={inputId}>
              {row.importLabel}
            </label>
            <input
              id={inputId}
              type="file"
              accept={IMAGE_ACCEPT}
              hidden
              disabled={p.busy}
              onChange={(e) => {
                const input = e.currentTarget;
                const file = input.files?.[0];
                input.value = ''; // the same file can be chosen twice in a row
                if (file !== undefined) p.onImport(row.image, row.flag, file);
              }}
            />
            <label class="visual-flag">
              <input type="checkbox" checked={p.profile[row.flag] === true} disabled={p.busy} onChange={(e) => p.onFlag(row.flag, e.currentTarget.checked)} />
              <span>{row.flagLabel}</span>
            </label>
            {typeof stored === 'string' && stored !== '' && (
              <img class={`visual-preview ${row.previewClass}`} src={stored} alt={row.previewName} />
            )}
          </div>
        );
      })}
      <div class="actions-row">
        <button type="button" class="button" disabled={p.busy} onClick={p.onHandwriting}>
          {BACK_TO_HANDWRITING}
        </button>
      </div>
    </section>
  );
}
