// The window's width, followed on resizes: the module screen lays itself out
// by width alone (a phone presentation below 640 px), whatever the pointer.
import { useEffect, useState } from 'preact/hooks';

export const PHONE_BELOW_PX = 640;

export function useWindowWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useEffect(() => {
    const follow = () => setWidth(window.innerWidth);
    window.addEventListener('resize', follow);
    window.addEventListener('orientationchange', follow);
    follow();
    return () => {
      window.removeEventListener('resize', follow);
      window.removeEventListener('orientationchange', follow);
    };
  }, []);
  return width;
}
