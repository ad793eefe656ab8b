// "Orientation : Portrait | Paysage (Recommandé : …)" for one document type.
import type { Orientation } from './model';
import { ORIENTATION_GROUP, ORIENTATION_NAME, ORIENTATION_TEXT, RECOMMENDED } from './texts';

export interface OrientationSelectorProps {
  value: Orientation;
  recommended: Orientation;
  /** Without the recommendation, for narrow places. */
  compact?: boolean;
  onChoose(orientation: Orientation): void;
}

export function OrientationSelector(p: OrientationSelectorProps) {
  return (
    <div class="a4-orientation" role="radiogroup" aria-label={ORIENTATION_GROUP}>
      <span class="a4-orientation__text">{ORIENTATION_TEXT}</span>
      {(['portrait', 'landscape'] as const).map((o) => (
        <button key={o} type="button" role="radio" aria-checked={o === p.value} class={o === p.value ? 'button button--small is-current' : 'button button--small'}
          onClick={() => p.onChoose(o)}>
          {ORIENTATION_NAME[o]}
        </button>
      ))}
      {p.compact !== true && <span class="a4-orientation__hint">{RECOMMENDED(ORIENTATION_NAME[p.recommended])}</span>}
    </div>
  );
}
