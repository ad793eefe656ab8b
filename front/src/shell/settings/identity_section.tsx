// "Identité de votre entreprise et documents A4": the profile, edited live
// and stored by "Enregistrer l'identité".
import type { JSX } from 'preact';
import type { Structure } from '../../accounts/account_store';
import { COUNTRIES, country_option_text } from './countries';
import { with_country } from './structure';
import {
  FIELD_CITY,
  FIELD_COUNTRY,
  FIELD_FUNCTION,
  FIELD_MENTIONS,
  FIELD_NAME,
  FIELD_SIGNATORY,
  IDENTITY_TITLE,
  SAVE_IDENTITY,
} from './texts';

type TextKey = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom';

export function IdentitySection({
  profile,
  busy,
  onChange,
  onSave,
}: {
  profile: Structure;
  busy: boolean;
  onChange(profile: Structure): void;
  onSave(): void;
}) {
  const text = (key: TextKey, label: string, id: string, wide = false) => (
    <div class={wide ? 'field field--wide' : 'field'}>
      <label for={id}>{label}</label>
      <input
        id={id}
        type="text"
        value={profile[key]}
        onInput={(e) => onChange({ ...profile, [key]: e.currentTarget.value })}
      />
    </div>
  );
  const submit = (e: JSX.TargetedEvent<HTMLFormElement>) => {
    e.preventDefault();
    onSave();
  };
  return (
    <form class="card settings-section" aria-labelledby="identity-title" onSubmit={submit}>
      <h2 id="identity-title">{IDENTITY_TITLE}</h2>
      <div class="form-grid">
        {text('nomOrganisme', FIELD_NAME, 'set-nom', true)}
        <div class="field field--wide">
          <label for="set-pays">{FIELD_COUNTRY}</label>
          <select
            id="set-pays"
            value={profile.paysCode}
            onChange={(e) => onChange(with_country(profile, e.currentTarget.value))}
          >
            {COUNTRIES.map((c) => (
              <option key={c.code} value={c.code}>
                {country_option_text(c)}
              </option>
            ))}
          </select>
        </div>
        {text('villeSignature', FIELD_CITY, 'set-ville')}
        {text('signataireFonction', FIELD_FUNCTION, 'set-fonction')}
        {text('signataireNom', FIELD_SIGNATORY, 'set-signataire', true)}
        <div class="field field--wide">
          <label for="set-mentions">{FIELD_MENTIONS}</label>
          <textarea
            id="set-mentions"
            rows={3}
            value={profile.mentionsDroite}
            onInput={(e) => onChange({ ...profile, mentionsDroite: e.currentTarget.value })}
          />
        </div>
      </div>
      <div class="actions-row">
        <button type="submit" class="button button--primary" disabled={busy}>
          {SAVE_IDENTITY}
        </button>
      </div>
    </form>
  );
}
