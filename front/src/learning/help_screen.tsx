// "Aide interactive": the first steps, one tab per module with its steps
// drawn from the catalogue, and the printable user guide.
import { useCallback, useMemo, useState } from 'preact/hooks';
import type { ModuleDef } from '../core';
import type { Orientation } from '../documents/model';
import { today_text } from '../documents/pdf_actions';
import { Icon } from '../shell/icon';
import { useShell } from '../shell/shell_context';
import * as H from './help_texts';
import { ISSUER } from './issuer';
import { help_module_card, user_guide_document, type TextPiece } from './learning_core';
import { LearningDocumentViewer, type Fallbacks } from './learning_viewer';

const GUIDE_FALLBACKS: Fallbacks = {
  printed: H.GUIDE_PRINTED,
  printFailed: H.GUIDE_PRINT_FAILED,
  saved: H.GUIDE_SAVED,
  opened: H.GUIDE_SAVED,
  saveFailed: H.GUIDE_SAVE_FAILED,
};

function Pieces({ pieces }: { pieces: readonly TextPiece[] }) {
  return (
    <>
      {pieces.map((p, i) => (p.gras ? <strong key={i}>{p.texte}</strong> : <span key={i}>{p.texte}</span>))}
    </>
  );
}

function StartCards({ onUpdates }: { onUpdates: (() => void) | null }) {
  return (
    <div class="help-cards">
      <article class="card help-card">
        <h2>1. {H.CARD_OFFLINE_TITLE}</h2>
        <p>{H.CARD_OFFLINE_TEXT}</p>
      </article>
      <article class="card help-card">
        <h2>2. {H.CARD_UPDATES_TITLE}</h2>
        <p>
          Dans <strong>{H.UPDATES_NAME}</strong>
          {H.CARD_UPDATES_AFTER} Appuyer sur <strong>{H.CHECK_NAME}</strong>
          {H.CARD_UPDATES_SAFE}
        </p>
        {onUpdates && (
          <div class="actions-row">
            <button type="button" class="button" onClick={onUpdates}>
              <Icon name="rafraichir" size={18} />
              <span>{H.OPEN_UPDATES}</span>
            </button>
          </div>
        )}
      </article>
      <article class="card help-card">
        <h2>3. {H.CARD_BACKUP_TITLE}</h2>
        <p>
          Dans <strong>{H.SETTINGS_NAME}</strong>
          {H.CARD_BACKUP_AFTER}
        </p>
      </article>
    </div>
  );
}

function ModuleTab({ module, onOpen }: { module: ModuleDef; onOpen(): void }) {
  const card = useMemo(() => help_module_card(module.id), [module.id]);
  return (
    <article class="card help-card">
      <h2>{card.titre}</h2>
      <p>
        {H.MODULE_LINE_OBJECT}
        <strong>{card.objet}</strong>
        {H.MODULE_LINE_DOCUMENT}
        <strong>{card.document}</strong>.
      </p>
      <ol class="help-steps">
        {card.etapes.map((step, i) => (
          <li key={i}>
            <Pieces pieces={step} />
          </li>
        ))}
      </ol>
      <div class="actions-row">
        <button type="button" class="button button--primary" onClick={onOpen}>
          <Icon name={module.icone} size={18} />
          <span>{card.bouton}</span>
        </button>
      </div>
    </article>
  );
}

export function HelpScreen() {
  const shell = useShell();
  const [tab, setTab] = useState<string>('demarrage');
  const [orientation, setOrientation] = useState<Orientation>('portrait');
  const [guideOpen, setGuideOpen] = useState(false);
  const closeGuide = useCallback(() => setGuideOpen(false), []);
  const onUpdates = shell.secondary ? null : () => shell.goToScreen('mises_a_jour');
  const current = shell.modules.find((m) => m.id === tab);
  const guide = useMemo(
    () => (guideOpen ? user_guide_document(shell.structure, today_text(), orientation) : null),
    [guideOpen, shell.structure, orientation],
  );

  const tabs = [
    { key: 'demarrage', label: H.START_TAB, icon: 'info' },
    ...shell.modules.map((m) => ({ key: m.id, label: m.nomCourt || m.nom, icon: m.icone })),
  ];
  return (
    <section class="page help-page" aria-labelledby="help-title">
      <header class="page-head">
        <h1 id="help-title">{H.HELP_HEADING}</h1>
        <p class="page-subtitle">
          {H.HELP_LINE}
          <strong>{ISSUER.telephone}</strong>
        </p>
      </header>
      <div class="actions-row">
        <button type="button" class="button button--primary" onClick={() => setGuideOpen(true)}>
          <Icon name="imprimer" size={18} />
          <span>{H.GUIDE_BUTTON}</span>
        </button>
        <button type="button" class="button" onClick={() => shell.goToScreen('formation')}>
          <Icon name="formation" size={18} />
          <span>{H.OPEN_TRAINING}</span>
        </button>
      </div>
      <div class="help-tabs" role="tablist" aria-label={H.TABS_LABEL}>
        {tabs.map((t) => (
          <button
            key={t.key}
            type="button"
            role="tab"
            aria-selected={tab === t.key}
            class={tab === t.key ? 'help-tab is-current' : 'help-tab'}
            onClick={() => setTab(t.key)}
          >
            {t.key !== 'demarrage' && <Icon name={t.icon} size={18} />}
            <span>{t.label}</span>
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {current ? (
          <ModuleTab key={current.id} module={current} onOpen={() => shell.openModule(current.id)} />
        ) : (
          <StartCards onUpdates={onUpdates} />
        )}
      </div>
      {guide && (
        <LearningDocumentViewer
          doc={guide}
          fileName={H.GUIDE_FILE}
          fallbacks={GUIDE_FALLBACKS}
          onOrientation={setOrientation}
          onClose={closeGuide}
        />
      )}
    </section>
  );
}
