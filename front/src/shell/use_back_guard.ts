// The web view's history keeps one extra step of the application, so that the
// platform's back key or gesture lands in the application and runs its Back
// action instead of leaving it.
import { useEffect, useRef } from 'preact/hooks';

const MARK = { solvane: true };

export function useHistoryBack(enabled: boolean, onBack: () => void): void {
  const handler = useRef(onBack);
  handler.current = onBack;
  useEffect(() => {
    if (!enabled) return;
    try {
      history.pushState(MARK, '');
    } catch {
      // A web view without session history: the back key simply is not caught.
      return;
    }
    const pop = () => {
      try {
        history.pushState(MARK, '');
      } catch {
        // As above.
      }
      handler.current();
    };
    window.addEventListener('popstate', pop);
    return () => window.removeEventListener('popstate', pop);
  }, [enabled]);
}
