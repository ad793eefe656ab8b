// The evaluation of one module: five questions, one radio choice each.
import { useEffect, useRef } from 'preact/hooks';
import type { ModuleDef } from '../core';
import type { QuizQuestion } from './learning_core';
import * as T from './training_texts';

export interface EvaluationFormProps {
  module: ModuleDef;
  questions: readonly QuizQuestion[];
  answers: readonly (number | null)[];
  onAnswer(question: number, option: number): void;
  onPaper(): void;
  onCancel(): void;
  onSubmit(): void;
}

export function EvaluationForm({ module, questions, answers, onAnswer, onPaper, onCancel, onSubmit }: EvaluationFormProps) {
  // The form opens above the cards: bring it into view from the card that asked for it.
  const form = useRef<HTMLFormElement>(null);
  useEffect(() => {
    form.current?.scrollIntoView?.({ block: 'start' });
  }, [module.id]);
  return (
    <form
      ref={form}
      class="card training-evaluation"
      aria-labelledby="evaluation-title"
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      <div class="page-head--row">
        <h2 id="evaluation-title">{T.EVALUATION_TITLE(module.nom)}</h2>
        <button type="button" class="button" onClick={onPaper}>
          {T.PAPER_PRINT}
        </button>
      </div>
      {questions.map((q, i) => (
        <fieldset key={q.id} class="training-question">
          <legend>{T.QUESTION_TITLE(i + 1, q.question)}</legend>
          {q.options.map((option, k) => (
            <label key={k} class="training-option">
              <input
                type="radio"
                name={`question-${q.id}`}
                checked={answers[i] === k}
                onChange={() => onAnswer(i, k)}
              />
              <span>{option}</span>
            </label>
          ))}
        </fieldset>
      ))}
      <div class="actions-row">
        <button type="button" class="button" onClick={onCancel}>
          {T.CANCEL}
        </button>
        <button type="submit" class="button button--primary">
          {T.CORRECT}
        </button>
      </div>
    </form>
  );
}
