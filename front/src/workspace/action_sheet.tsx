// The phone action sheet of one row; pressing outside closes it.
import { BACK, CLOSE, DELETE, PREVIEW_PDF, PRINT_A4, SHEET_EDIT, SHEET_NAME, SHEET_OPEN } from './texts';

export interface ActionSheetProps {
  label: string;
  canWrite: boolean;
  canDelete: boolean;
  onClose(): void;
  onOpen(): void;
  onEdit(): void;
  onDelete(): void;
  onPreview(): void;
  onPrint(): void;
}

export function ActionSheet(p: ActionSheetProps) {
  return (
    <div class="dialog-layer ws-sheet-layer">
      <div class="dialog-scrim" onClick={p.onClose} />
      <div class="ws-sheet" role="dialog" aria-modal="true" aria-label={SHEET_NAME(p.label)}>
        <div class="ws-sheet__bar">
          <button type="button" class="bar-button" onClick={p.onClose}>{BACK}</button>
          <strong class="ws-sheet__title">{p.label}</strong>
          <button type="button" class="bar-button" onClick={p.onClose}>{CLOSE}</button>
        </div>
        <button type="button" class="ws-sheet__item" onClick={p.onOpen}>{SHEET_OPEN}</button>
        {p.canWrite && <button type="button" class="ws-sheet__item" onClick={p.onEdit}>{SHEET_EDIT}</button>}
        <button type="button" class="ws-sheet__item" onClick={p.onPreview}>{PREVIEW_PDF}</button>
        <button type="button" class="ws-sheet__item" onClick={p.onPrint}>{PRINT_A4}</button>
        {p.canDelete && <button type="button" class="ws-sheet__item ws-sheet__item--danger" onClick={p.onDelete}>{DELETE}</button>}
      </div>
    </div>
  );
}
