// The list's tools: CSV import and export, the list orientation, alignment
// mode and the list and blank-form documents; in a drawer on phones.
import { useRef } from 'preact/hooks';
import type { Orientation } from '../documents/model';
import { OrientationSelector } from '../documents/orientation_selector';
import { Icon } from '../shell/icon';
import { ALIGN_BUTTON, ALIGN_TIP, BLANK_FORM, EXPORT_CSV, IMPORT_CSV, PDF_LIST, PDF_SHORT, REMINDERS_TOOL, TOOLS_CLOSED, TOOLS_OPEN } from './texts';

export interface ToolsProps {
  phone: boolean;
  open: boolean;
  canWrite: boolean;
  /** Some records are listed: CSV and the list document have something to show. */
  hasListed: boolean;
  orientation: Orientation;
  recommended: Orientation;
  alignmentMode: boolean;
  alignmentCount: number;
  onToggle(): void;
  onExport(): void;
  onImport(file: File): void;
  onOrientation(orientation: Orientation): void;
  onAlignment(): void;
  onListDocument(): void;
  onBlankForm(): void;
  /** The dues module's reminders of unpaid dues; absent elsewhere. */
  onReminders?: () => void;
}

export function Tools(p: ToolsProps) {
  const picker = useRef<HTMLInputElement>(null);
  // Choosing a tool closes the phone drawer.
  const choose = (action: () => void) => () => {
    if (p.open) p.onToggle();
    action();
  };
  const buttons = (
    <>
      {p.canWrite && (
        <button type="button" class="button" onClick={() => picker.current?.click()}>
          <Icon name="importer" size={18} />
          <span>{IMPORT_CSV}</span>
        </button>
      )}
      <button type="button" class="button" disabled={!p.hasListed} onClick={choose(p.onExport)}>
        <Icon name="exporter" size={18} />
        <span>{EXPORT_CSV}</span>
      </button>
      <OrientationSelector value={p.orientation} recommended={p.recommended} compact={p.phone} onChoose={p.onOrientation} />
      <button type="button" class={p.alignmentMode ? 'button is-current' : 'button'} aria-pressed={p.alignmentMode} title={ALIGN_TIP}
        onClick={choose(p.onAlignment)}>
        {ALIGN_BUTTON(p.alignmentCount)}
      </button>
      <button type="button" class="button" disabled={!p.hasListed} onClick={choose(p.onListDocument)}>
        <Icon name="imprimer" size={18} />
        <span>{PDF_LIST}</span>
      </button>
      <button type="button" class="button" onClick={choose(p.onBlankForm)}>
        <Icon name="document" size={18} />
        <span>{BLANK_FORM}</span>
      </button>
      {p.onReminders !== undefined && (
        <button type="button" class="button" onClick={choose(p.onReminders)}>
          <Icon name="cloche" size={18} />
          <span>{REMINDERS_TOOL}</span>
        </button>
      )}
    </>
  );
  return (
    <div class="ws-tools">
      <input
        ref={picker}
        type="file"
        accept=".csv,text/csv"
        hidden
        onChange={(e) => {
          const file = e.currentTarget.files?.[0];
          // Cleared each time, so the same file can be picked again.
          e.currentTarget.value = '';
          if (p.open) p.onToggle();
          if (file !== undefined) p.onImport(file);
        }}
      />
      {p.phone ? (
        <>
          <button type="button" class="button" aria-expanded={p.open} onClick={p.onToggle}>
            {p.open ? TOOLS_OPEN : TOOLS_CLOSED}
          </button>
          <button type="button" class="button" title={PDF_LIST} disabled={!p.hasListed} onClick={choose(p.onListDocument)}>
            <Icon name="imprimer" size={18} />
            <span>{PDF_SHORT}</span>
          </button>
          {p.open && <div class="ws-tools__drawer">{buttons}</div>}
        </>
      ) : (
        buttons
      )}
    </div>
  );
}
