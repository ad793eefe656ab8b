// Runs the inactivity watch while an account works unlocked: every key or
// pointer press counts as activity, and the window's visibility is followed.
import { useEffect, useRef } from 'preact/hooks';
import { InactivityWatch, PRINCIPAL_LIMIT_MS, type ExpiryCause } from '../accounts/inactivity';

export function useInactivityLock(
  active: boolean,
  onExpire: (cause: ExpiryCause) => void,
  limitMs: number = PRINCIPAL_LIMIT_MS,
): void {
  const expire = useRef(onExpire);
  expire.current = onExpire;
  useEffect(() => {
    if (!active) return;
    const watch = new InactivityWatch({ limitMs, onExpire: (c) => expire.current(c) });
    const activity = () => watch.activity();
    const visibility = () => watch.visibilityChanged(document.visibilityState === 'hidden');
    watch.start();
    window.addEventListener('keydown', activity, true);
    window.addEventListener('pointerdown', activity, true);
    document.addEventListener('visibilitychange', visibility);
    return () => {
      watch.stop();
      window.removeEventListener('keydown', activity, true);
      window.removeEventListener('pointerdown', activity, true);
      document.removeEventListener('visibilitychange', visibility);
    };
  }, [active, limitMs]);
}
