// The toolbar of alignment mode: what is targeted, the scope, and the
// horizontal, vertical and padding choices, stored at every change.
import type { AlignmentScope, CellLayout, CellSetting, Density, HAlign, VAlign } from '../documents/model';

export const ALIGN_TOOLBAR_NAME = 'Alignement et espacement des cellules du tableau';
export const NO_TARGET = 'Cliquez sur une cellule du tableau';
export const TARGET_HEADER = (label: string): string => `En-tête · ${label}`;
export const TARGET_ROW = (n: number, label: string): string => `Ligne ${n} · ${label}`;
const RESET = 'Réinitialiser';

const SCOPES: readonly AlignmentScope[] = ['Cellule', 'Colonne'];
const HORIZONTAL: readonly [HAlign, string][] = [['left', 'Gauche'], ['center', 'Centré'], ['right', 'Droite']];
const VERTICAL: readonly [VAlign, string][] = [['top', 'Haut'], ['middle', 'Milieu'], ['bottom', 'Bas']];
const PADDING: readonly [Density, string][] = [['compact', 'Compact'], ['normal', 'Normal'], ['confort', 'Confort']];

/** Cell padding on screen by density, vertical then horizontal. */
export const SCREEN_PADDING: Record<Density, string> = { compact: '6px 9px', normal: '10px 12px', confort: '14px 16px' };

export interface AlignmentEditorProps {
  /** "En-tête · …", "Ligne n · …", or null without a target. */
  targetText: string | null;
  scope: AlignmentScope;
  /** The target's resolved layout; without a target, only the global padding. */
  current: Partial<CellLayout>;
  onScope(scope: AlignmentScope): void;
  onChoice(choice: CellSetting): void;
  onReset(): void;
}

function Group<T extends string>(p: { name: string; items: readonly (readonly [T, string])[]; current?: T; disabled?: boolean; onPick(value: T): void }) {
  return (
    <div class="ws-align__group" role="group" aria-label={p.name}>
      <span class="ws-align__name">{p.name}</span>
      {p.items.map(([value, label]) => (
        <button key={value} type="button" class={value === p.current ? 'button button--small is-current' : 'button button--small'}
          aria-pressed={value === p.current} disabled={p.disabled} onClick={() => p.onPick(value)}>
          {label}
        </button>
      ))}
    </div>
  );
}

export function AlignmentEditor(p: AlignmentEditorProps) {
  const none = p.targetText === null;
  return (
    <div class="ws-align" role="toolbar" aria-label={ALIGN_TOOLBAR_NAME}>
      <strong class="ws-align__target">{p.targetText ?? NO_TARGET}</strong>
      <Group name="Portée" items={SCOPES.map((s) => [s, s] as const)} current={p.scope} onPick={p.onScope} />
      <Group name="Horizontal" items={HORIZONTAL} current={p.current.h} disabled={none} onPick={(h) => p.onChoice({ h })} />
      <Group name="Vertical" items={VERTICAL} current={p.current.v} disabled={none} onPick={(v) => p.onChoice({ v })} />
      <Group name="Marges" items={PADDING} current={p.current.pad} onPick={(pad) => p.onChoice({ pad })} />
      <button type="button" class="button button--small" onClick={p.onReset}>{RESET}</button>
    </div>
  );
}
