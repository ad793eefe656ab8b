// "Affichage des formulaires…": field height and label gap, with a live
// preview, and the example data buttons.
import type { ComponentChildren } from 'preact';
import { UpdatesButton } from '../../learning/updates_button';
import type { FormDisplay } from './form_display';
import { GAP_RANGE, HEIGHT_RANGE } from './form_display';
import {
  DISPLAY_TITLE,
  EXAMPLES_CLEAR,
  EXAMPLES_CREATE,
  EXAMPLES_GROUP,
  GAP_LABEL,
  HEIGHT_LABEL,
  PREVIEW_DESKTOP,
  PREVIEW_LABEL,
  PREVIEW_PHONE,
  PREVIEW_TITLE,
  RESET_DESKTOP,
  RESET_PHONE,
} from './texts';

function Slider({
  id,
  label,
  value,
  range,
  onValue,
}: {
  id: string;
  label: string;
  value: number;
  range: { min: number; max: number };
  onValue(value: number): void;
}) {
  return (
    <div class="field">
      <label for={id}>{label}</label>
      <input
        id={id}
        type="range"
        min={range.min}
        max={range.max}
        step={1}
        value={value}
        onInput={(e) => onValue(Number(e.currentTarget.value))}
      />
    </div>
  );
}

export function DisplaySection({
  values,
  phone,
  busy,
  canWrite,
  onValues,
  onReset,
  onLoadExamples,
  onClearExamples,
  children,
}: {
  values: FormDisplay;
  phone: boolean;
  busy: boolean;
  canWrite: boolean;
  onValues(values: FormDisplay): void;
  onReset(): void;
  onLoadExamples(): void;
  onClearExamples(): void;
  /** Further buttons under the reset one: the backups, on the owner's computer. */
  children?: ComponentChildren;
}) {
  const unit = phone ? 'dp' : 'px';
  return (
    <section class="card settings-section" aria-labelledby="display-title">
      <h2 id="display-title">{DISPLAY_TITLE}</h2>
      <div class="sliders">
        <Slider
          id="set-hauteur"
          label={HEIGHT_LABEL(values.hauteurChampPx, unit)}
          value={values.hauteurChampPx}
          range={HEIGHT_RANGE}
          onValue={(n) => onValues({ ...values, hauteurChampPx: n })}
        />
        <Slider
          id="set-ecart"
          label={GAP_LABEL(values.espacementLibellePx, unit)}
          value={values.espacementLibellePx}
          range={GAP_RANGE}
          onValue={(n) => onValues({ ...values, espacementLibellePx: n })}
        />
      </div>
      <div class="preview">
        <p class="preview__title">{PREVIEW_TITLE}</p>
        <div class="field">
          <label for="set-apercu">{PREVIEW_LABEL}</label>
          <output id="set-apercu">{phone ? PREVIEW_PHONE : PREVIEW_DESKTOP}</output>
        </div>
      </div>
      <div class="actions-row">
        <button type="button" class="button" onClick={onReset}>
          {phone ? RESET_PHONE : RESET_DESKTOP}
        </button>
        <UpdatesButton />
      </div>
      {children}
      {canWrite && (
        <div class="actions-row actions-row--split" role="group" aria-label={EXAMPLES_GROUP}>
          <button type="button" class="button" disabled={busy} onClick={onLoadExamples}>
            {EXAMPLES_CREATE}
          </button>
          <button type="button" class="button button--danger" disabled={busy} onClick={onClearExamples}>
            {EXAMPLES_CLEAR}
          </button>
        </div>
      )}
    </section>
  );
}
