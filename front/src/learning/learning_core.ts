// Typed calls to the rules core for the training and help screens: the
// questions of a module, the marking of an attempt, the question paper and
// answer key, the certificate texts, the help tabs and the user guide.
import { callCore, type Json } from '../core';
import type { A4Document, Orientation, Structure } from '../documents/model';
import type { FormationRow } from '../store/db';
import { APP_NAME, APP_VERSION } from '../shell/texts';

const APP = { nom: APP_NAME, version: APP_VERSION };

function typed<T>(name: string, args: readonly Json[]): T {
  return callCore(name, args) as unknown as T;
}

export interface QuizQuestion {
  id: string;
  question: string;
  options: string[];
  correcte: number;
  explication: string;
}

/** A training result as the core writes it; dates only once the pass mark is reached. */
export type TrainingResult = Omit<FormationRow, 'date_reussite' | 'date_delivrance'> & {
  date_reussite?: string;
  date_delivrance?: string;
};

export type Evaluation =
  | { complete: false; message: string }
  | { complete: true; message: string; correctes: number; note: number; reussie: boolean; resultat: TrainingResult };

export interface CertificateTexts {
  titre: string;
  reference: string;
  apprenant: string;
  dateReussite: string;
  dateDelivrance: string;
  corpsVisionneuse: string;
  corpsPdf: string;
  corpsImpression: string;
  tableau: [string, string][];
  nomFichier: string;
}

export interface TextPiece {
  texte: string;
  gras: boolean;
}

export interface HelpModuleCard {
  titre: string;
  objet: string;
  document: string;
  etapes: TextPiece[][];
  bouton: string;
}

export function quiz_questions(moduleId: string): QuizQuestion[] {
  return typed('quiz_questions', [moduleId]);
}

/** The mark out of 20 from which a module is passed. */
export function quiz_pass_mark(): number {
  return typed('quiz_pass_mark', []);
}

/** `answers`: the chosen option per question, null when unanswered. */
export function grade_evaluation(
  moduleId: string,
  answers: readonly (number | null)[],
  stored: TrainingResult | null,
  learner: string,
  today: string,
  nowMs: number,
): Evaluation {
  return typed('grade_evaluation', [moduleId, [...answers], stored as unknown as Json, learner, today, nowMs]);
}

export function quiz_paper_document(
  moduleId: string,
  learner: string,
  structure: Structure,
  today: string,
  orientation: Orientation,
  answerKey: boolean,
  storedMark: number | null,
): A4Document {
  return typed('quiz_paper_document', [
    moduleId,
    learner,
    structure as unknown as Json,
    today,
    orientation,
    answerKey,
    storedMark,
    APP.nom,
  ]);
}

export function quiz_paper_file_name(moduleId: string, answerKey: boolean): string {
  return typed('quiz_paper_file_name', [moduleId, answerKey]);
}

export function certificate_texts(moduleId: string, learner: string, stored: TrainingResult | null, today: string): CertificateTexts {
  return typed('certificate_texts', [moduleId, learner, stored as unknown as Json, today, APP]);
}

export function diploma_texts(learner: string, today: string, nowMs: number): CertificateTexts {
  return typed('diploma_texts', [learner, today, nowMs, APP]);
}

export function help_module_card(moduleId: string): HelpModuleCard {
  return typed('help_module_card', [moduleId]);
}

export function user_guide_document(structure: Structure, today: string, orientation: Orientation): A4Document {
  return typed('user_guide_document', [structure as unknown as Json, today, orientation, APP]);
}
