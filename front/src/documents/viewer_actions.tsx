// The viewer's action bar and its small "⋯" menu.
import * as T from './texts';

export interface ViewerActionsProps {
  menu: boolean;
  setMenu(open: boolean): void;
  canShare: boolean;
  onPrint(): void;
  onSave(openAfter: boolean): void;
  onShare(): void;
}

export function ViewerActions({ menu, setMenu, canShare, onPrint, onSave, onShare }: ViewerActionsProps) {
  return (
    <div class="a4-actions">
      <button type="button" class="button" onClick={onPrint}>
        {T.PRINT}
      </button>
      <button type="button" class="button button--primary" onClick={() => onSave(false)}>
        {T.SAVE_PDF}
      </button>
      {canShare && (
        <button type="button" class="button" onClick={onShare}>
          {T.SHARE}
        </button>
      )}
      <div class="a4-more">
        <button type="button" class="button" aria-label={T.MORE_NAME} aria-expanded={menu} onClick={() => setMenu(!menu)}>
          {T.MORE}
        </button>
        {menu && (
          <div class="a4-menu" role="menu">
            <button type="button" role="menuitem" class="button" onClick={() => onSave(true)}>
              {T.OPEN_OUTSIDE}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
