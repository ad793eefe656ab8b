// "Relances des impayés": per household or third party still owing, the
// amount, the records, the oldest date and the reminder message, with Copier
// and WhatsApp; the statement of the whole list as PDF or on paper.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DuesReminders, ModuleDef, RecordValues, ReminderLine } from '../../core';
import type { Orientation } from '../../documents/model';
import { print_shell_document, save_shell_document, share_shell_document } from '../../documents/shell_document';
import { A4Viewer } from '../../documents/viewer';
import { close_open_viewer_menu } from '../../documents/viewer_back';
import { Icon } from '../../shell/icon';
import { useShell } from '../../shell/shell_context';
import { register_open_reminders } from './reminders_back';
import { copy_reminder, read_households, reminders_of, send_reminder, statement_request, type ReminderSources } from './reminders_logic';
import * as T from './texts';

export interface RemindersPanelProps {
  module: ModuleDef;
  /** The dues register's records as the module screen read them; null while they load. */
  records: readonly RecordValues[] | null;
  onClose(): void;
}

type Built = { ok: true; reminders: DuesReminders; sources: ReminderSources } | { ok: false };

export function RemindersPanel(p: RemindersPanelProps) {
  const shell = useShell();
  const [households, setHouseholds] = useState<RecordValues[] | null>(null);
  const [status, setStatus] = useState('');
  const [statement, setStatement] = useState<Orientation | null>(null);

  useEffect(() => {
    let live = true;
    read_households(shell.modules, shell.training, shell.tablesExternes).then(
      (rows) => live && setHouseholds(rows),
      (cause: unknown) => {
        // The reminders still stand; only the households' numbers are missing, and the person is told.
        console.error(cause);
        if (!live) return;
        setHouseholds([]);
        setStatus(T.HOUSEHOLDS_UNREADABLE);
      },
    );
    return () => {
      live = false;
    };
  }, [shell.modules, shell.training, shell.tablesExternes, shell.dataVersion]);

  const built = useMemo<Built | null>(() => {
    if (p.records === null || households === null) return null;
    const sources: ReminderSources = { dues: p.records, households, structure: shell.structure, currency: shell.structure.devise };
    try {
      return { ok: true, reminders: reminders_of(sources), sources };
    } catch (cause) {
      console.error(cause);
      return { ok: false };
    }
  }, [p.records, households, shell.structure]);

  // Back, and Escape, step out of the statement first, then out of the panel.
  const closeStatement = useCallback(() => setStatement(null), []);
  const back = () => {
    if (statement === null) p.onClose();
    else if (!close_open_viewer_menu()) closeStatement();
  };
  useLayoutEffect(() => register_open_reminders(back));
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && statement === null) p.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [statement, p.onClose]);

  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => closeButton.current?.focus(), []);

  const run = (action: () => Promise<string>) => void action().then(setStatus);
  const request = useMemo(() => (built?.ok === true ? statement_request(built.sources) : null), [built]);
  const printStatement = () => {
    if (request === null) return;
    run(async () => {
      try {
        return await print_shell_document(request.build(request.orientation));
      } catch (cause) {
        console.error(cause);
        return T.BUILD_FAILED;
      }
    });
  };

  return (
    <div class="dialog-layer rel-layer">
      <div class="dialog-scrim" onClick={p.onClose} />
      <section class="rel-panel" role="dialog" aria-modal="true" aria-labelledby="rel-title">
        <header class="rel-head">
          <span class="module-mark">
            <Icon name="cloche" size={24} />
          </span>
          <div class="rel-head__text">
            <h2 id="rel-title">{T.TITLE}</h2>
            <p class="page-subtitle">{p.module.nom}</p>
          </div>
          <button ref={closeButton} type="button" class="bar-button" aria-label={T.CLOSE_NAME} onClick={p.onClose}>
            <Icon name="fermer" size={18} />
            <span class="rel-head__close">{T.CLOSE}</span>
          </button>
        </header>
        <div class="rel-body">
          <p class="rel-intro">{T.INTRO}</p>
          {status !== '' && (
            <div class="message message--ok rel-status" role="status">
              <span>{status}</span>
            </div>
          )}
          {built === null ? (
            <div class="ws-empty" role="status">{T.LOADING}</div>
          ) : !built.ok ? (
            <p class="message message--error" role="alert">{T.BUILD_FAILED}</p>
          ) : (
            <Reminders reminders={built.reminders} onPreview={() => setStatement('portrait')} onPrint={printStatement}
              onCopy={(line) => run(() => copy_reminder(line))} onSend={(line) => run(() => send_reminder(line))} />
          )}
        </div>
      </section>
      {statement !== null && request !== null && (
        <Statement request={request} orientation={statement} onOrientation={setStatement} onClose={closeStatement} />
      )}
    </div>
  );
}

interface RemindersProps {
  reminders: DuesReminders;
  onPreview(): void;
  onPrint(): void;
  onCopy(line: ReminderLine): void;
  onSend(line: ReminderLine): void;
}

function Reminders({ reminders: r, onPreview, onPrint, onCopy, onSend }: RemindersProps) {
  const empty = r.lignes.length === 0;
  return (
    <>
      <dl class="figures figures--module rel-figures" aria-label={T.FIGURES_NAME}>
        <div class="figure">
          <dt>{T.FIGURE_PARTIES}</dt>
          <dd>{r.lignes.length}</dd>
        </div>
        <div class="figure">
          <dt>{T.FIGURE_RECORDS}</dt>
          <dd>{r.dossiers}</dd>
        </div>
        <div class="figure">
          <dt>{T.FIGURE_TOTAL}</dt>
          <dd>{r.totalTexte}</dd>
        </div>
      </dl>
      <div class="rel-actions">
        <button type="button" class="button button--primary" disabled={empty} onClick={onPreview}>
          <Icon name="document" size={18} />
          <span>{T.PREVIEW}</span>
        </button>
        <button type="button" class="button" disabled={empty} onClick={onPrint}>
          <Icon name="imprimer" size={18} />
          <span>{T.PRINT}</span>
        </button>
      </div>
      {r.ecartes.length > 0 && (
        <div class="message message--error rel-set-aside" role="note">
          <p>{T.SET_ASIDE(r.ecartes.length)}</p>
          <ul>
            {r.ecartes.map((e) => (
              <li key={e.reference}>{T.SET_ASIDE_ITEM(e.reference, e.raison)}</li>
            ))}
          </ul>
        </div>
      )}
      {empty ? (
        <div class="ws-empty">
          <p>{T.EMPTY}</p>
        </div>
      ) : (
        <ol class="rel-list" aria-label={T.LIST_NAME}>
          {r.lignes.map((line, i) => (
            <ReminderItem key={`${i}-${line.tiers}`} line={line} onCopy={() => onCopy(line)} onSend={() => onSend(line)} />
          ))}
        </ol>
      )}
    </>
  );
}

function ReminderItem({ line, onCopy, onSend }: { line: ReminderLine; onCopy(): void; onSend(): void }) {
  const meta = [T.RECORDS(line.dossiers)];
  if (line.dateAncienne !== '') meta.push(T.SINCE(line.dateAncienne));
  if (line.mois.length > 0) meta.push(T.MONTHS(line.mois));
  return (
    <li class="rel-line">
      <div class="rel-line__head">
        <h3 class="rel-line__party">{line.tiers}</h3>
        <strong class="rel-line__amount">{line.totalTexte}</strong>
      </div>
      <p class="rel-line__meta">{meta.join(' · ')}</p>
      <p class={line.contact === null ? 'rel-line__contact is-missing' : 'rel-line__contact'}>
        {line.contact === null ? T.NO_CONTACT : T.CONTACT(line.contact.nom, line.contact.telephone)}
      </p>
      <p class="rel-line__message" aria-label={T.MESSAGE_NAME(line.tiers)}>{line.message}</p>
      <div class="rel-line__actions">
        <button type="button" class="button" aria-label={T.COPY_NAME(line.tiers)} onClick={onCopy}>
          <Icon name="copier" size={18} />
          <span>{T.COPY}</span>
        </button>
        <button type="button" class="button button--primary" aria-label={T.WHATSAPP_NAME(line.tiers)} onClick={onSend}>
          <Icon name="whatsapp" size={18} />
          <span>{T.WHATSAPP}</span>
        </button>
      </div>
    </li>
  );
}

interface StatementProps {
  request: ReturnType<typeof statement_request>;
  orientation: Orientation;
  onOrientation(o: Orientation): void;
  onClose(): void;
}

/** The statement in the A4 viewer; a choice of orientation rebuilds it. */
function Statement({ request, orientation, onOrientation, onClose }: StatementProps) {
  const doc = useMemo(() => {
    try {
      return request.build(orientation);
    } catch (cause) {
      console.error(cause);
      return null;
    }
  }, [request, orientation]);
  if (doc === null) {
    return (
      <div class="a4-backdrop">
        <div class="a4-viewer" role="dialog" aria-modal="true" aria-label={T.TITLE}>
          <p class="a4-status" role="status">{T.BUILD_FAILED}</p>
          <button type="button" class="button" onClick={onClose}>{T.CLOSE}</button>
        </div>
      </div>
    );
  }
  const name = request.fileName(orientation);
  return (
    <A4Viewer doc={doc} onOrientation={onOrientation} onClose={onClose}
      operations={{
        print: () => print_shell_document(doc),
        save: (openAfter) => save_shell_document(doc, name, openAfter),
        share: () => share_shell_document(doc, name),
      }} />
  );
}
