// "Orientation par défaut…": the orientation remembered for each kind of
// document, as the viewers and direct printing use it.
import { OrientationSelector } from '../../documents/orientation_selector';
import { recommended_orientation, type Orientation, type OrientationMemory } from '../../documents/model';
import { ORIENTATION_INTRO, ORIENTATION_RESET, ORIENTATION_ROWS, ORIENTATION_TITLE } from './texts';

export type RememberedType = keyof typeof ORIENTATION_ROWS;

export interface OrientationSectionProps {
  memory: OrientationMemory;
  phone: boolean;
  onChoose(type: RememberedType, orientation: Orientation): void;
  onReset(): void;
}

export function OrientationSection(p: OrientationSectionProps) {
  return (
    <section class="card settings-section" aria-labelledby="orientation-title">
      <h2 id="orientation-title">{ORIENTATION_TITLE}</h2>
      <p class="settings-intro">{ORIENTATION_INTRO}</p>
      {(Object.keys(ORIENTATION_ROWS) as RememberedType[]).map((type) => (
        <div key={type} class="orientation-row" role="group" aria-label={ORIENTATION_ROWS[type].label}>
          <span class="orientation-row__label">{ORIENTATION_ROWS[type].label}</span>
          <OrientationSelector value={p.memory[type]} recommended={recommended_orientation(type)} compact={p.phone} onChoose={(o) => p.onChoose(type, o)} />
        </div>
      ))}
      <div class="actions-row">
        <button type="button" class="button" onClick={p.onReset}>
          {ORIENTATION_RESET}
        </button>
      </div>
    </section>
  );
}
