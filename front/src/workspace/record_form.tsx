// The creation and edition form: adaptive rows, live computed values, checks, save.
import { useMemo } from 'preact/hooks';
import { display_value, module_by_table, optimise_labels, type FieldDef, type ModuleDef, type RecordValues } from '../core';
import type { StoredRecord } from '../store/records';
import { DateInput } from './date_input';
import { computed, fill_from_reference, validate } from './form_logic';
import { QUICK_CREATE_TIP, TRAIN_ON_FORM } from './form_texts';
import { Icon } from '../shell/icon';
import { NUMERIC_TYPES, NumberBox } from './number_box';
import { number_error } from './number_entry';
import { fieldLayout, form_layout, record_labels, type FieldLayout, type FormLayout } from './rules';
import { CANCEL, FORM_HEADING_EDIT, FORM_HEADING_NEW, SELECT_EMPTY, SUBMIT_EDIT, SUBMIT_NEW } from './texts';

const PHONE_KEY = /telephone|tel|whatsapp/i;

export interface RecordFormProps {
  module: ModuleDef;
  values: RecordValues;
  editing: boolean;
  errors: Record<string, string>;
  phone: boolean;
  /** The window's width, which sets each field's share of its row. */
  windowWidth: number;
  currency: string;
  busy: boolean;
  onChange(values: RecordValues): void;
  onErrors(errors: Record<string, string>): void;
  onSubmit(): void;
  onCancel(): void;
  /** Records of the tables the fields point at (`FieldDef.reference`), by table. */
  references?: Record<string, StoredRecord[]>;
  /** Opens the quick creation of a record for the field's referenced table. */
  onQuickCreate?(fieldKey: string): void;
  /** Creation outside training mode: practise this form on training records instead. */
  onTrain?(): void;
  /** The role may create records; without it no "+" is offered. */
  canWrite?: boolean;
  /** The modules in use; the core catalogue when not given. */
  modules?: readonly ModuleDef[];
}

/** The module whose table a field points at, if any. */
export function referenced_module(field: FieldDef, modules: readonly ModuleDef[] | undefined): ModuleDef | null {
  const table = field.reference;
  if (table === undefined || table === '') return null;
  if (modules !== undefined) return modules.find((m) => m.table === table) ?? null;
  try {
    return module_by_table(table);
  } catch {
    return null;
  }
}

/**
 * The share of the row a field takes in a window `windowWidth` px wide: its
 * percentage on wide windows, the whole row on middle ones, its phone width
 * (a third only where a third is still readable) on narrow ones.
 */
export function field_width(
  place: Pick<FieldLayout, 'pourcentage' | 'largeurTelephone'>,
  windowWidth: number,
  dims: Pick<FormLayout['dimensions'], 'telephoneSousPx' | 'rangeesDesPx' | 'tiersDesPx'>,
): string {
  if (windowWidth >= dims.rangeesDesPx) return `${place.pourcentage}%`;
  if (windowWidth >= dims.telephoneSousPx) return '100%';
  if (place.largeurTelephone === 'half') return '50%';
  if (place.largeurTelephone === 'third' && windowWidth >= dims.tiersDesPx) return '33.333%';
  return '100%';
}

export function form_errors(module: ModuleDef, values: RecordValues): Record<string, string> {
  return validate(module.champs, computed(module, values));
}

function Control(p: { field: FieldDef; form: RecordFormProps; shown: RecordValues; placeholder: string; described: string; suggestions: string | undefined }) {
  const { field, form } = p;
  const id = `champ-${field.cle}`;
  const value = p.shown[field.cle];
  const text = value === undefined || value === null ? '' : String(value);
  const set = (v: RecordValues[string]) => {
    const referenced = field.reference !== undefined ? form.references?.[field.reference] : undefined;
    form.onChange(
      referenced !== undefined && typeof v === 'string'
        ? fill_from_reference(form.module.champs, form.values, field.cle, v, referenced)
        : { ...form.values, [field.cle]: v },
    );
  };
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
        auto={field.auto !== undefined}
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
    // Empty while an operand is refused: no figure rather than a wrong one.
    const shownValue = value === '' ? '' : display_value(field, value ?? '', form.currency);
    return <input id={id} class="ws-input ws-input--computed" readOnly value={shownValue} aria-describedby={p.described} />;
  }
  if (NUMERIC_TYPES.has(field.type)) {
    const setError = (e: string) => {
      const next = { ...form.errors };
      if (e === '') delete next[field.cle];
      else next[field.cle] = e;
      form.onErrors(next);
    };
    return (
      <NumberBox
        id={id}
        type={field.type}
        value={value}
        placeholder={p.placeholder}
        invalid={invalid}
        describedBy={p.described}
        onValue={(v) => {
          set(v);
          // A number error goes as soon as the value is mended; other errors wait for the next save.
          const shownError = form.errors[field.cle];
          if (shownError !== undefined && shownError === number_error(field, value) && number_error(field, v) === '') setError('');
        }}
        onLeave={(v) => {
          const e = number_error(field, v);
          if (e !== '') setError(e);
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
      list={p.suggestions}
      autoComplete={p.suggestions !== undefined ? 'off' : undefined}
      placeholder={p.placeholder}
      aria-invalid={invalid}
      aria-describedby={p.described}
      onInput={(e) => set(e.currentTarget.value)}
    />
  );
}

/** The box of a field pointing at another table: suggestions, and "+" to create one there. */
function ReferenceControl(p: { field: FieldDef; form: RecordFormProps; shown: RecordValues; placeholder: string; described: string }) {
  const { field, form } = p;
  const records = (field.reference !== undefined ? form.references?.[field.reference] : undefined) ?? [];
  const labels = useMemo(() => {
    if (records.length === 0) return [];
    try {
      return [...new Set(record_labels(records).filter((l) => l.trim() !== ''))];
    } catch {
      return [];
    }
  }, [records]);
  const target = useMemo(() => referenced_module(field, form.modules), [field, form.modules]);
  const listId = `suggestions-${field.cle}`;
  const canCreate = target !== null && form.canWrite !== false && form.onQuickCreate !== undefined;
  const tip = target !== null ? QUICK_CREATE_TIP(target.objetCentral) : '';
  return (
    <div class="ws-date__row ws-ref">
      <Control {...p} suggestions={listId} />
      <datalist id={listId}>
        {labels.map((l) => (
          <option key={l} value={l} />
        ))}
      </datalist>
      {canCreate && (
        <button type="button" class="button ws-date__button ws-ref__add" title={tip} aria-label={tip} onClick={() => form.onQuickCreate?.(field.cle)}>
          +
        </button>
      )}
    </div>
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
      <div class="ws-form__head">
        <h2 id="form-title" class="ws-form__title">
          {p.editing ? FORM_HEADING_EDIT(objet) : FORM_HEADING_NEW(objet)}
        </h2>
        {!p.editing && p.onTrain !== undefined && (
          <button type="button" class="button button--small" onClick={p.onTrain}>
            <Icon name="diplome" size={16} />
            <span>{TRAIN_ON_FORM}</span>
          </button>
        )}
      </div>
      <div class="ws-form__grid">
        {fields.map((f) => {
          const label = labels[f.cle];
          const place = fieldLayout(layout, f.cle);
          const width = field_width(place, p.windowWidth, layout.dimensions);
          const hintId = `aide-${f.cle}`;
          const errId = `erreur-${f.cle}`;
          return (
            <div key={f.cle} class="ws-field" style={{ flexBasis: width, maxWidth: width }}>
              <label for={`champ-${f.cle}`} title={label?.tooltip}>
                {label?.label ?? f.libelle}
                {f.obligatoire === true ? ' *' : ''}
                {label?.hint !== undefined && label.hint !== '' && (
                  <span class="ws-help" title={label.hint} aria-hidden="true">?</span>
                )}
              </label>
              {f.reference !== undefined && f.reference !== '' ? (
                <ReferenceControl field={f} form={p} shown={shown} placeholder={label?.placeholder ?? ''} described={`${hintId} ${errId}`} />
              ) : (
                <Control field={f} form={p} shown={shown} placeholder={label?.placeholder ?? ''} described={`${hintId} ${errId}`} suggestions={undefined} />
              )}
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
