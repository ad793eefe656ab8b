// The settings screen's way to the updates screen, with the reminder dot.
import { Icon } from '../shell/icon';
import { useShell } from '../shell/shell_context';
import { ReminderDot, REMINDER_TIP } from './reminder_dot';
import { UPDATES_TITLE } from './texts';

export function UpdatesButton() {
  const { goToScreen, updateReminder, secondary } = useShell();
  if (secondary) return null;
  return (
    <button
      type="button"
      class="button"
      title={updateReminder ? REMINDER_TIP : undefined}
      onClick={() => goToScreen('mises_a_jour')}
    >
      <Icon name="rafraichir" size={18} />
      <span>{UPDATES_TITLE}</span>
      {updateReminder && <ReminderDot />}
    </button>
  );
}
