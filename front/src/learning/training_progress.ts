// What the training screen shows of the learner's results: the badge of a
// module, the progress count and whether the diploma is earned; and the
// marking of an attempt, written to the store.
import type { ModuleDef } from '../core';
import { grade_evaluation, quiz_pass_mark, type TrainingResult } from './learning_core';
import { mark_of } from './training_results';
import { BADGE_NEW, BADGE_PASSED, BADGE_RETRY } from './training_texts';

export interface Badge {
  label: string;
  passed: boolean;
}

export function badge_of(mark: number | null): Badge {
  if (mark === null) return { label: BADGE_NEW, passed: false };
  return mark >= quiz_pass_mark() ? { label: BADGE_PASSED, passed: true } : { label: BADGE_RETRY, passed: false };
}

export function passed_count(modules: readonly ModuleDef[], results: Readonly<Record<string, TrainingResult>>): number {
  const passMark = quiz_pass_mark();
  return modules.filter((m) => (mark_of(results[m.id]) ?? 0) >= passMark).length;
}

export function diploma_earned(modules: readonly ModuleDef[], results: Readonly<Record<string, TrainingResult>>): boolean {
  return modules.length > 0 && passed_count(modules, results) === modules.length;
}

export interface Attempt {
  moduleId: string;
  answers: readonly (number | null)[];
  stored: TrainingResult | undefined;
  learner: string;
  today: string;
  nowMs: number;
}

/**
 * Marks an attempt and keeps the result. `closes` says the form is done;
 * null when the result could not be written (the screen stays as it was).
 */
export async function submit_attempt(
  attempt: Attempt,
  write: (result: TrainingResult) => Promise<void>,
): Promise<{ message: string; closes: boolean; result?: TrainingResult } | null> {
  const e = grade_evaluation(attempt.moduleId, attempt.answers, attempt.stored ?? null, attempt.learner, attempt.today, attempt.nowMs);
  if (!e.complete) return { message: e.message, closes: false };
  try {
    await write(e.resultat);
  } catch {
    return null;
  }
  return { message: e.message, closes: true, result: e.resultat };
}
