// The creation and edition form: adaptive rows, live computed values, checks, save.
import { useMemo, useState } from 'preact/hooks';
import { display_value, optimise_labels, type FieldDef, type ModuleDef, type RecordValues } from '../core';
import { DateInput } from './date_input';
import { computed, validate } from './form_logic';
import { clean_number, shown_number } from './number_entry';
import { fieldLayout, form_layout } from './rules';
import { CANCEL, FORM_HEADING_EDIT, FORM_HEADING_NEW, SELECT_EMPTY, SUBMIT_EDIT, SUBMIT_NEW } from './texts';

const NUMERIC = new Set(['entier', 'montant', 'decimal']);
const PHONE_KEY = /telephone|tel|whatsapp/i;

export interface RecordFormProps {
  module: ModuleDef;
  values: RecordValues;
  editing: boolean;
  errors: Record<string, string>;
  phone: boolean;
  currency: string;
  busy: boolean;
  onChange(values: RecordValues): void;
  onErrors(errors: Record<string, string>): void;
  onSubmit(): void;
  onCancel(): void;
}

export function form_errors(module: ModuleDef, values: RecordValues): Record<string, string> {
  return validate(module.champs, computed(module, values));
}

function Control(p: { field: FieldDef; form: RecordFormProps; shown: RecordValues; placeholder: string; described: string }) {
  const { field, form } = p;
  const [focused, setFocused] = useState(false);
  const id = `champ-${field.cle}`;
  const value = p.shown[field.cle];
  const text = value === undefined || value === null ? '' : String(value);
  const set = (v: RecordValues[string]) => form.onChange({ ...form.values, [field.cle]: v });
  const invalid = form.errors[field.cle] !== undefined;
  if (field.type === 'date') {
    return (
      <DateInput
        id={id}
        libelle={field.libelle}
        value={text}
        required={field.obligatoire === true}
        invalid={invalid}
        describedBy={p.described}
        onValue={(v) => set(v)}
        onError={(e) => {
          const next = { ...form.errors };
          if (e === '') delete next[field.cle];
          else next[field.cle] = e;
          form.onErrors(next);
        }}
      />
    );
  }
  if ((field.type === 'select' || field.type === 'statut') && field.options !== undefined) {
    return (
      <select id={id} class="ws-input" value={text} aria-invalid={invalid} aria-describedby={p.described} onChange={(e) => set(e.currentTarget.value)}>
        <option value="">{SELECT_EMPTY}</option>
        {field.options.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    );
  }
  if (field.type === 'textarea') {
    return (
      <textarea id={id} class="ws-input ws-textarea" value={text} placeholder={p.placeholder} aria-describedby={p.described} onInput={(e) => set(e.currentTarget.value)} />
    );
  }
  if (field.type === 'calcule') {
    return <input id={id} class="ws-input ws-input--computed" readOnly value={display_value(field, value ?? '', form.currency)} aria-describedby={p.described} />;
  }
  if (NUMERIC.has(field.type)) {
    return (
      <input
        id={id}
        class="ws-input ws-number"
        type="text"
        inputMode={field.type === 'decimal' ? 'decimal' : 'numeric'}
        value={focused ? text : shown_number(value, field.type)}
        placeholder={p.placeholder}
        aria-invalid={invalid}
        aria-describedby={p.described}
        onFocus={(e) => {
          // The raw text goes in before any selection is made on it.
          e.currentTarget.value = text;
          setFocused(true);
        }}
        onBlur={() => setFocused(false)}
        onInput={(e) => {
          const stored = clean_number(e.currentTarget.value, field.type);
          // Keep what the person typed on screen; the stored number follows.
          set(stored);
        }}
      />
    );
  }
  return (
    <input
      id={id}
      class={`ws-input${field.auto !== undefined ? ' ws-input--auto' : ''}`}
      type={PHONE_KEY.test(field.cle) ? 'tel' : 'text'}
      value={text}
      placeholder={p.placeholder}
      aria-invalid={invalid}
      aria-describedby={p.described}
      onInput={(e) => set(e.currentTarget.value)}
    />
  );
}

export function RecordForm(p: RecordFormProps) {
  const fields = p.module.champs;
  const labels = useMemo(() => optimise_labels(fields, p.currency), [fields, p.currency]);
  const layout = useMemo(() => form_layout(fields, p.currency), [fields, p.currency]);
  const shown = computed(p.module, p.values);
  const objet = p.module.objetCentral;
  return (
    <form
      class="ws-form"
      noValidate
      aria-labelledby="form-title"
      onSubmit={(e) => {
        e.preventDefault();
        p.onSubmit();
      }}
    >
      <h2 id="form-title" class="ws-form__title">
        {p.editing ? FORM_HEADING_EDIT(objet) : FORM_HEADING_NEW(objet)}
      </h2>
      <div class="ws-form__grid">
        {fields.map((f) => {
          const label = labels[f.cle];
          const place = fieldLayout(layout, f.cle);
          const width = p.phone
            ? place.largeurTelephone === 'half' ? '50%' : place.largeurTelephone === 'third' ? '33.333%' : '100%'
            : `${place.pourcentage}%`;
          const hintId = `aide-${f.cle}`;
          const errId = `erreur-${f.cle}`;
          return (
            <div key={f.cle} class="ws-field" style={{ flexBasis: width, maxWidth: width }}>
              <label for={`champ-${f.cle}`} title={label?.tooltip}>
                {label?.label ?? f.libelle}
                {f.obligatoire === true ? ' *' : ''}
              </label>
              <Control field={f} form={p} shown={shown} placeholder={label?.placeholder ?? ''} described={`${hintId} ${errId}`} />
              {!p.phone && label?.hint !== undefined && label.hint !== '' && (
                <p id={hintId} class="ws-hint">
                  {label.hint}
                </p>
              )}
              <p id={errId} class="ws-error" role={p.errors[f.cle] !== undefined ? 'alert' : undefined}>
                {p.errors[f.cle] ?? ''}
              </p>
            </div>
          );
        })}
      </div>
      <div class="ws-form__foot">
        <button type="button" class="button" onClick={p.onCancel}>
          {CANCEL}
        </button>
        <button type="submit" class="button button--primary" disabled={p.busy}>
          {p.editing ? SUBMIT_EDIT : SUBMIT_NEW}
        </button>
      </div>
    </form>
  );
}
