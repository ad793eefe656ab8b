// One list of menu entries, as the sidebar and the drawers draw them.
import { ReminderDot, REMINDER_TIP } from '../learning/reminder_dot';
import { Icon } from './icon';
import type { MenuAction, MenuEntry } from './menus';

export function MenuList({
  entries,
  onChoose,
  compact = false,
}: {
  entries: readonly MenuEntry[];
  onChoose(action: MenuAction): void;
  compact?: boolean;
}) {
  return (
    <ul class={compact ? 'menu-list menu-list--compact' : 'menu-list'}>
      {entries.map((e) => (
        <li key={e.key}>
          <button
            type="button"
            class={e.active ? 'menu-entry is-active' : 'menu-entry'}
            aria-current={e.active ? 'page' : undefined}
            title={e.dot ? REMINDER_TIP : undefined}
            onClick={() => onChoose(e.action)}
          >
            <Icon name={e.icon} size={compact ? 22 : 20} />
            <span class="menu-entry__label">{e.label}</span>
            {e.dot && <ReminderDot />}
          </button>
        </li>
      ))}
    </ul>
  );
}
