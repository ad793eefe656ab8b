// A drawer of menu sections over the page: a bar with "Retour", the title and
// "Fermer", then the sections. Pressing outside closes it.
import { useEffect, useRef } from 'preact/hooks';
import { Icon } from './icon';
import { MenuList } from './menu_list';
import type { MenuAction, MenuSection } from './menus';
import { BACK, CLOSE } from './texts';

export interface DrawerProps {
  name: string;
  title: string;
  side: 'gauche' | 'bas';
  sections: readonly MenuSection[];
  onChoose(action: MenuAction): void;
  onClose(): void;
}

export function Drawer({ name, title, side, sections, onChoose, onClose }: DrawerProps) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // Focus moves into the drawer, and back where it was when it closes.
    const before = document.activeElement as HTMLElement | null;
    panel.current?.querySelector<HTMLElement>('button')?.focus();
    return () => before?.focus?.();
  }, []);
  return (
    <div class="drawer-layer">
      <div class="drawer-scrim" onClick={onClose} />
      <div
        ref={panel}
        class={`drawer drawer--${side}`}
        role="dialog"
        aria-modal="true"
        aria-label={name}
      >
        <div class="drawer__bar">
          <button type="button" class="bar-button" onClick={onClose}>
            <Icon name="chevron-gauche" size={18} />
            <span>{BACK}</span>
          </button>
          <span class="drawer__title">{title}</span>
          <button type="button" class="bar-button" onClick={onClose}>
            <span>{CLOSE}</span>
            <Icon name="fermer" size={18} />
          </button>
        </div>
        <div class="drawer__body">
          {sections.map((s) => (
            <section key={s.title} class="drawer__section" aria-label={s.title}>
              <h2 class="drawer__section-title">{s.title}</h2>
              <MenuList entries={s.entries} onChoose={onChoose} />
            </section>
          ))}
        </div>
      </div>
    </div>
  );
}
