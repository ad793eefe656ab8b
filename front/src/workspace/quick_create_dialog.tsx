// "Création rapide": a record of a referenced table made without leaving the
// form, from its first fields; the new record's label goes back into the box.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { initial_values, optimise_labels, type FieldDef, type ModuleDef, type RecordValues } from '../core';
import type { StoredRecord } from '../store/records';
import { DateInput } from './date_input';
import { QUICK_CREATE_HEADING, QUICK_CREATE_NAME, QUICK_CREATE_REFUSED, QUICK_CREATE_SUBMIT } from './form_texts';
import { NUMERIC_TYPES, NumberBox } from './number_box';
import { check_quick_create, quick_fields, quick_start } from './quick_create';
import { field_width } from './record_form';
import { fieldLayout, form_layout, record_label } from './rules';
import { CANCEL, CLOSE } from './texts';
import { today_text } from '../documents/pdf_actions';

export interface QuickCreateResult {
  ok: boolean;
  record?: StoredRecord;
  message?: string;
}

export interface QuickCreateDialogProps {
  target: ModuleDef;
  canWrite: boolean;
  /** The window's width, which sets each field's share of its row. */
  windowWidth: number;
  currency: string;
  onCancel(): void;
  onCreate(values: RecordValues): Promise<QuickCreateResult>;
  /** `message`: the save's own, when it gave one. */
  onCreated(label: string, message?: string): void;
}

function QuickControl(p: { field: FieldDef; value: RecordValues[string] | undefined; onValue(v: RecordValues[string]): void }) {
  const { field } = p;
  const id = `rapide-${field.cle}`;
  const text = p.value === undefined || p.value === null ? '' : String(p.value);
  const [dateError, setDateError] = useState(false);
  if (field.type === 'date') {
    return (
      <DateInput id={id} libelle={field.libelle} value={text} required={field.obligatoire === true} invalid={dateError} describedBy=""
        onValue={p.onValue} onError={(e) => setDateError(e !== '')} />
    );
  }
  if ((field.type === 'select' || field.type === 'statut') && field.options !== undefined) {
    return (
      <select id={id} class="ws-input" value={text} onChange={(e) => p.onValue(e.currentTarget.value)}>
        {field.options.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    );
  }
  if (NUMERIC_TYPES.has(field.type)) return <NumberBox id={id} type={field.type} value={p.value} onValue={p.onValue} />;
  return <input id={id} class="ws-input" type="text" value={text} onInput={(e) => p.onValue(e.currentTarget.value)} />;
}

export function QuickCreateDialog(p: QuickCreateDialogProps) {
  const { target } = p;
  const fields = useMemo(() => quick_fields(target), [target]);
  const labels = useMemo(() => optimise_labels(fields, p.currency), [fields, p.currency]);
  const layout = useMemo(() => form_layout(fields, p.currency), [fields, p.currency]);
  const [values, setValues] = useState<RecordValues>(() => quick_start(target, initial_values(target.id, Date.now(), today_text())));
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => box.current?.querySelector<HTMLElement>('input, select')?.focus(), []);

  const create = async () => {
    const check = check_quick_create(target, values, p.canWrite);
    if (!check.ok) return setError(check.message);
    setError('');
    setBusy(true);
    try {
      const out = await p.onCreate(check.values);
      if (!out.ok || out.record === undefined) {
        setBusy(false);
        return setError(out.message !== undefined && out.message !== '' ? out.message : QUICK_CREATE_REFUSED);
      }
      // Stays busy until the dialog closes: a second press must not create a twin.
      p.onCreated(record_label(out.record), out.message);
    } catch (cause: unknown) {
      console.error(cause);
      setBusy(false);
      setError(QUICK_CREATE_REFUSED);
    }
  };

  // While the record is being saved the dialog stays: its answer fills the form.
  const cancel = () => {
    if (!busy) p.onCancel();
  };
  const name = QUICK_CREATE_NAME(target.objetCentral);
  return (
    <div class="dialog-layer">
      <div class="dialog-scrim" onClick={cancel} />
      <div
        ref={box}
        class="dialog dialog--quick"
        role="dialog"
        aria-modal="true"
        aria-label={name}
        onKeyDown={(e) => {
          // An open calendar takes Escape first and stops it there.
          if (e.key === 'Escape') cancel();
        }}
      >
        <div class="dialog__head">
          <h2>{QUICK_CREATE_HEADING(target.objetCentral)}</h2>
          <button type="button" class="button button--small" onClick={cancel}>
            {CLOSE}
          </button>
        </div>
        <form
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            if (!busy) void create();
          }}
        >
          <div class="ws-form__grid">
            {fields.map((f) => {
              const width = field_width(fieldLayout(layout, f.cle, true), p.windowWidth, layout.dimensions);
              return (
                <div key={f.cle} class="ws-field" style={{ flexBasis: width, maxWidth: width }}>
                  <label for={`rapide-${f.cle}`}>
                    {labels[f.cle]?.label ?? f.libelle}
                    {f.obligatoire === true ? ' *' : ''}
                  </label>
                  <QuickControl field={f} value={values[f.cle]} onValue={(v) => setValues((old) => ({ ...old, [f.cle]: v }))} />
                </div>
              );
            })}
          </div>
          <p class="ws-error" role={error !== '' ? 'alert' : undefined}>
            {error}
          </p>
          <div class="dialog__actions">
            <button type="button" class="button" onClick={cancel}>
              {CANCEL}
            </button>
            <button type="submit" class="button button--primary" disabled={busy}>
              {QUICK_CREATE_SUBMIT}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
