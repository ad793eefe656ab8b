// The phone's bottom bar: the first three modules and "Plus".
import type { ModuleDef } from '../core';
import { Icon } from './icon';
import { BOTTOM_BAR_NAME, PLUS } from './texts';

export function BottomBar({
  modules,
  activeModuleId,
  plusOpen,
  onModule,
  onPlus,
}: {
  modules: readonly ModuleDef[];
  activeModuleId: string | null;
  plusOpen: boolean;
  onModule(id: string): void;
  onPlus(): void;
}) {
  // Modules 4 and 5 live behind "Plus": it shows as active while one of them is open.
  const inPlus = activeModuleId !== null && !modules.slice(0, 3).some((m) => m.id === activeModuleId);
  return (
    <nav class="bottom-bar" aria-label={BOTTOM_BAR_NAME}>
      {modules.slice(0, 3).map((m) => (
        <button
          key={m.id}
          type="button"
          class={activeModuleId === m.id ? 'bottom-bar__item is-active' : 'bottom-bar__item'}
          aria-current={activeModuleId === m.id ? 'page' : undefined}
          onClick={() => onModule(m.id)}
        >
          <Icon name={m.icone} size={22} />
          <span>{m.nomCourt || m.nom}</span>
        </button>
      ))}
      <button
        type="button"
        class={plusOpen || inPlus ? 'bottom-bar__item is-active' : 'bottom-bar__item'}
        aria-expanded={plusOpen}
        onClick={onPlus}
      >
        <Icon name="bouton-plus" size={22} />
        <span>{PLUS}</span>
      </button>
    </nav>
  );
}
