// The sidebar from 640 px: narrow with short names, wide from 1024 px.
import { MenuList } from './menu_list';
import type { MenuAction, MenuEntry } from './menus';
import { SIDEBAR_NAME } from './texts';

export function Sidebar({
  entries,
  narrow,
  onChoose,
}: {
  entries: readonly MenuEntry[];
  narrow: boolean;
  onChoose(action: MenuAction): void;
}) {
  return (
    <nav class={narrow ? 'sidebar sidebar--narrow' : 'sidebar'} aria-label={SIDEBAR_NAME}>
      <MenuList entries={entries} onChoose={onChoose} compact={narrow} />
    </nav>
  );
}
