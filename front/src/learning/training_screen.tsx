// "Formation hors ligne": one card per module with its practice, evaluation,
// question paper and, once passed, answer key and certificate; the diploma
// when every module is passed.
import { useCallback, useEffect, useState } from 'preact/hooks';
import type { ModuleDef } from '../core';
import type { Orientation } from '../documents/model';
import { today_text } from '../documents/pdf_actions';
import { Icon } from '../shell/icon';
import { useShell } from '../shell/shell_context';
import { now_ms } from '../store/clock';
import { EvaluationForm } from './evaluation_form';
import {
  certificate_texts,
  diploma_texts,
  quiz_paper_document,
  quiz_pass_mark,
  quiz_paper_file_name,
  quiz_questions,
  type CertificateTexts,
  type TrainingResult,
} from './learning_core';
import { CertificateViewer, LearningDocumentViewer, type Fallbacks } from './learning_viewer';
import { badge_of, diploma_earned, passed_count, submit_attempt } from './training_progress';
import { count_training_records, mark_of, read_training_results, write_training_result } from './training_results';
import * as T from './training_texts';

const PAPER_FALLBACKS: Fallbacks = { printed: T.PAPER_PRINTED, saved: T.PAPER_SAVED, opened: T.PAPER_OPENED };
const TITLE_FALLBACKS: Fallbacks = { printed: T.TITLE_PRINTED, saved: T.TITLE_SAVED, opened: T.TITLE_OPENED };

type Open =
  | { kind: 'sujet' | 'corrige'; moduleId: string }
  | { kind: 'titre'; texts: CertificateTexts; orientation: Orientation }
  | null;

interface Evaluation {
  moduleId: string;
  answers: (number | null)[];
}

function ModuleCard(p: {
  module: ModuleDef;
  count: number;
  mark: number | null;
  onPractise(): void;
  onEvaluate(): void;
  onPaper(): void;
  onKey(): void;
  onCertificate(): void;
}) {
  const badge = badge_of(p.mark);
  return (
    <article class="card training-card" aria-label={p.module.nom}>
      <div class="training-card__head">
        <h2>{p.module.nom}</h2>
        <span class={badge.passed ? 'badge badge--ok' : 'badge badge--warn'}>{badge.label}</span>
      </div>
      <p class="page-subtitle">{T.CARD_LINE(p.module.objetCentral, p.count, p.mark)}</p>
      <div class="actions-row">
        <button type="button" class="button" onClick={p.onPractise}>
          <Icon name="formation" size={18} />
          <span>{T.PRACTISE}</span>
        </button>
        <button type="button" class="button button--primary" onClick={p.onEvaluate}>
          {T.TAKE_EVALUATION}
        </button>
        <button type="button" class="button" onClick={p.onPaper}>
          <Icon name="document" size={18} />
          <span>{T.PAPER}</span>
        </button>
        {badge.passed && (
          <>
            <button type="button" class="button" onClick={p.onKey}>
              <Icon name="check" size={18} />
              <span>{T.ANSWER_KEY}</span>
            </button>
            <button type="button" class="button" onClick={p.onCertificate}>
              <Icon name="certificat" size={18} />
              <span>{T.CERTIFICATE}</span>
            </button>
          </>
        )}
      </div>
    </article>
  );
}

export function TrainingScreen() {
  const shell = useShell();
  const learner = shell.account.nom_complet;
  const [results, setResults] = useState<Record<string, TrainingResult>>({});
  const [counts, setCounts] = useState<Record<string, number>>({});
  const [info, setInfo] = useState('');
  const [evaluation, setEvaluation] = useState<Evaluation | null>(null);
  const [open, setOpen] = useState<Open>(null);
  // The paper and key keep the orientation chosen last while the screen stays open.
  const [paperOrientation, setPaperOrientation] = useState<Orientation>('portrait');

  useEffect(() => {
    let live = true;
    void Promise.all([read_training_results(learner), count_training_records()])
      .then(([r, c]) => {
        if (!live) return;
        setResults(r);
        setCounts(c);
      })
      .catch((cause: unknown) => console.error(cause));
    return () => {
      live = false;
    };
  }, [learner]);

  const close = useCallback(() => setOpen(null), []);
  const modules = shell.modules;
  const evaluated = evaluation ? modules.find((m) => m.id === evaluation.moduleId) : undefined;

  const submit = async () => {
    if (!evaluation) return;
    const outcome = await submit_attempt(
      {
        moduleId: evaluation.moduleId,
        answers: evaluation.answers,
        stored: results[evaluation.moduleId],
        learner,
        today: today_text(),
        nowMs: now_ms(),
      },
      write_training_result,
    );
    if (outcome === null) return;
    setInfo(outcome.message);
    if (outcome.result) {
      const kept = outcome.result;
      setResults((r) => ({ ...r, [kept.module_id]: kept }));
    }
    if (outcome.closes) setEvaluation(null);
  };

  const openCertificate = (moduleId: string) =>
    setOpen({ kind: 'titre', orientation: 'portrait', texts: certificate_texts(moduleId, learner, results[moduleId] ?? null, today_text()) });
  const openDiploma = () =>
    setOpen({ kind: 'titre', orientation: 'portrait', texts: diploma_texts(learner, today_text(), now_ms()) });

  return (
    <section class="page training-page" aria-labelledby="training-title">
      <header class="page-head">
        <h1 id="training-title">{T.HEADING}</h1>
        <p class="page-subtitle">{T.PROGRESS(learner, passed_count(modules, results), modules.length, quiz_pass_mark())}</p>
      </header>
      {info && (
        <div class="message" role="status">
          <span>{info}</span>
          <button type="button" class="button button--small" onClick={() => setInfo('')}>
            {T.CLOSE}
          </button>
        </div>
      )}
      {evaluation && evaluated && (
        <EvaluationForm
          module={evaluated}
          questions={quiz_questions(evaluated.id)}
          answers={evaluation.answers}
          onAnswer={(i, k) =>
            setEvaluation((e) => (e ? { ...e, answers: e.answers.map((a, j) => (j === i ? k : a)) } : e))
          }
          onPaper={() => setOpen({ kind: 'sujet', moduleId: evaluated.id })}
          onCancel={() => setEvaluation(null)}
          onSubmit={() => void submit()}
        />
      )}
      <div class="training-cards">
        {modules.map((m) => (
          <ModuleCard
            key={m.id}
            module={m}
            count={counts[m.id] ?? 0}
            mark={mark_of(results[m.id])}
            onPractise={() => {
              shell.setTraining(true);
              shell.openModule(m.id);
            }}
            onEvaluate={() => {
              setInfo('');
              setEvaluation({ moduleId: m.id, answers: [null, null, null, null, null] });
            }}
            onPaper={() => setOpen({ kind: 'sujet', moduleId: m.id })}
            onKey={() => setOpen({ kind: 'corrige', moduleId: m.id })}
            onCertificate={() => openCertificate(m.id)}
          />
        ))}
      </div>
      {diploma_earned(modules, results) && (
        <article class="card training-diploma" aria-label={T.DIPLOMA_TITLE}>
          <Icon name="diplome" size={28} />
          <div>
            <h2>{T.DIPLOMA_TITLE}</h2>
            <p class="page-subtitle">{T.DIPLOMA_LINE(quiz_pass_mark())}</p>
          </div>
          <button type="button" class="button button--primary" onClick={openDiploma}>
            {T.DIPLOMA_OPEN}
          </button>
        </article>
      )}
      {open && open.kind !== 'titre' && (
        <LearningDocumentViewer
          doc={quiz_paper_document(
            open.moduleId,
            learner,
            shell.structure,
            today_text(),
            paperOrientation,
            open.kind === 'corrige',
            mark_of(results[open.moduleId]),
          )}
          fileName={quiz_paper_file_name(open.moduleId, open.kind === 'corrige')}
          fallbacks={PAPER_FALLBACKS}
          onOrientation={setPaperOrientation}
          onClose={close}
        />
      )}
      {open && open.kind === 'titre' && (
        <CertificateViewer
          texts={open.texts}
          orientation={open.orientation}
          fallbacks={TITLE_FALLBACKS}
          onOrientation={(o) => setOpen({ ...open, orientation: o })}
          onClose={close}
        />
      )}
    </section>
  );
}
