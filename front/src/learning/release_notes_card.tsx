// The release notes, offline: filter tabs, then one collapsible block per
// version that has changes of the chosen kind.
import { useState } from 'preact/hooks';
import { filter_notes, NOTE_FILTERS, RELEASE_NOTES, type NoteCategory, type NoteFilter } from './release_notes';
import { CURRENT_VERSION, NOTES_FILTER_NAME, NOTES_HEADING, NOTES_TITLE, POINTS } from './texts';

const CATEGORY_CLASS: Readonly<Record<NoteCategory, string>> = {
  Nouveautés: 'note-badge note-badge--new',
  Améliorations: 'note-badge note-badge--better',
  Corrections: 'note-badge note-badge--fix',
};

export function ReleaseNotesCard() {
  const [filter, setFilter] = useState<NoteFilter>('Tout');
  const shown = filter_notes(RELEASE_NOTES, filter);
  return (
    <section class="card notes-card" aria-labelledby="notes-title">
      <h2 id="notes-title">{NOTES_TITLE}</h2>
      <div class="tabs" role="group" aria-label={NOTES_FILTER_NAME}>
        {NOTE_FILTERS.map((f) => (
          <button
            key={f}
            type="button"
            class={f === filter ? 'tab is-active' : 'tab'}
            aria-pressed={f === filter}
            onClick={() => setFilter(f)}
          >
            {f}
          </button>
        ))}
      </div>
      {shown.map((note, i) => (
        // Keyed by the filter too: each choice starts with its first block open.
        <details key={`${filter}-${note.version}`} class="notes-version" open={i === 0}>
          <summary>
            <span class="notes-version__title">
              {NOTES_HEADING(note.version, note.date)}
              {i === 0 && CURRENT_VERSION}
            </span>
            <span class={i === 0 ? 'note-count note-count--current' : 'note-count'}>
              {POINTS(note.changements.length)}
            </span>
          </summary>
          <p class="notes-version__summary">{note.resume}</p>
          <ul class="notes-list">
            {note.changements.map((change) => (
              <li key={change.texte}>
                <span class={CATEGORY_CLASS[change.categorie]}>{change.categorie}</span>
                <span>{change.texte}</span>
              </li>
            ))}
          </ul>
        </details>
      ))}
    </section>
  );
}
