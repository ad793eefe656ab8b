// "Créer un collaborateur & générer son invitation (15 min)": the creation
// form. Name, identifiant, password and PIN empty after a creation; the
// number, the role and the Wi-Fi name stay.
import type { JSX } from 'preact';
import type { NewCollaborator } from '../accounts/collaborators';
import { pin_digits } from '../accounts/pin';
import * as T from './texts';

export interface CreationFields extends NewCollaborator {
  wifi: string;
}

export function empty_creation(prefix: string): CreationFields {
  return { nomComplet: '', identifiant: '', pin: '', motDePasse: '', telephone: prefix, role: 'operateur', wifi: T.DEFAULT_WIFI };
}

export function after_creation(fields: CreationFields): CreationFields {
  return { ...fields, nomComplet: '', identifiant: '', pin: '', motDePasse: '' };
}

export function CollaboratorForm(p: {
  fields: CreationFields;
  busy: boolean;
  onChange(fields: CreationFields): void;
  onCreate(): void;
}) {
  const { fields } = p;
  const set = (patch: Partial<CreationFields>) => p.onChange({ ...fields, ...patch });
  const submit = (e: JSX.TargetedEvent<HTMLFormElement>) => {
    e.preventDefault();
    p.onCreate();
  };
  return (
    <form class="card team-section" aria-labelledby="team-create-title" onSubmit={submit}>
      <h2 id="team-create-title">{T.CREATE_TITLE}</h2>
      <div class="form-grid">
        <div class="field">
          <label for="eq-nom">{T.FIELD_NAME}</label>
          <input id="eq-nom" type="text" autocomplete="off" value={fields.nomComplet} onInput={(e) => set({ nomComplet: e.currentTarget.value })} />
        </div>
        <div class="field">
          <label for="eq-identifiant">{T.FIELD_IDENTIFIANT}</label>
          <input
            id="eq-identifiant"
            type="text"
            autocomplete="off"
            autocapitalize="none"
            spellcheck={false}
            value={fields.identifiant}
            onInput={(e) => set({ identifiant: e.currentTarget.value })}
          />
        </div>
        <div class="field">
          <label for="eq-pin">{T.FIELD_PIN}</label>
          <input
            id="eq-pin"
            type="password"
            inputMode="numeric"
            autocomplete="off"
            value={fields.pin}
            onInput={(e) => {
              const digits = pin_digits(e.currentTarget.value);
              e.currentTarget.value = digits;
              set({ pin: digits });
            }}
          />
        </div>
        <div class="field">
          <label for="eq-mdp">{T.FIELD_PASSWORD}</label>
          <input
            id="eq-mdp"
            type="password"
            autocomplete="new-password"
            placeholder={T.PASSWORD_PLACEHOLDER}
            value={fields.motDePasse}
            onInput={(e) => set({ motDePasse: e.currentTarget.value })}
          />
        </div>
        <div class="field">
          <label for="eq-whatsapp">{T.FIELD_WHATSAPP}</label>
          <input id="eq-whatsapp" type="tel" autocomplete="off" value={fields.telephone} onInput={(e) => set({ telephone: e.currentTarget.value })} />
        </div>
        <div class="field">
          <label for="eq-role">{T.FIELD_ROLE}</label>
          <select id="eq-role" value={fields.role} onChange={(e) => set({ role: e.currentTarget.value })}>
            {T.ROLE_OPTIONS.map(([key, text]) => (
              <option key={key} value={key}>{text}</option>
            ))}
          </select>
        </div>
        <div class="field field--wide">
          <label for="eq-wifi">{T.FIELD_WIFI}</label>
          <input id="eq-wifi" type="text" autocomplete="off" value={fields.wifi} onInput={(e) => set({ wifi: e.currentTarget.value })} />
        </div>
      </div>
      <div class="actions-row">
        <button type="submit" class="button button--primary" disabled={p.busy}>
          {p.busy ? T.CREATING : T.CREATE}
        </button>
      </div>
    </form>
  );
}
