// The small dot that follows the updates entries while a check is due. The
// entry itself carries the tooltip as its description, so its name stays its label.
import { REMINDER_TIP } from './texts';

export { REMINDER_TIP };

export function ReminderDot() {
  return <span class="reminder-dot" aria-hidden="true" title={REMINDER_TIP} />;
}
