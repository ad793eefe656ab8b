// The small dot that follows the updates entries while a check is due.
import { REMINDER_TIP } from './texts';

export function ReminderDot() {
  return <span class="reminder-dot" role="img" aria-label={REMINDER_TIP} title={REMINDER_TIP} />;
}
