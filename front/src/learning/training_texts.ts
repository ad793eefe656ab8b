// Texts of the training screen.
import { APP_NAME } from '../shell/texts';

export const HEADING = `Formation officielle — ${APP_NAME}`;
export const PROGRESS = (learner: string, passed: number, total: number, passMark: number) =>
  `Apprenant : ${learner} · Progression : ${passed} module(s) réussi(s) sur ${total} (seuil de réussite : ${passMark}/20).`;
export const CLOSE = 'Fermer';
export const CARD_LINE = (objet: string, count: number, mark: number | null) =>
  `Exercice guidé sur « ${objet} » · Fiches d'entraînement créées : ${count} · ${mark === null ? 'À évaluer' : `Note : ${mark}/20`}`;
export const BADGE_NEW = 'À commencer';
export const BADGE_PASSED = 'Réussi';
export const BADGE_RETRY = 'À reprendre';
export const PRACTISE = "S'entraîner en mode formation";
export const TAKE_EVALUATION = "Passer l'évaluation (/20)";
export const PAPER = 'Sujet PDF';
export const ANSWER_KEY = 'Corrigé PDF';
export const CERTIFICATE = 'Certificat officiel';
export const DIPLOMA_TITLE = 'Diplôme officiel VELDOR de fin de formation acquis';
export const DIPLOMA_LINE = (passMark: number) => `Tous les 5 modules ont atteint le seuil de ${passMark}/20.`;
export const DIPLOMA_OPEN = 'Ouvrir le diplôme officiel VELDOR';

export const EVALUATION_TITLE = (nom: string) => `Évaluation vérifiée — ${nom} (notée sur 20)`;
export const PAPER_PRINT = 'Sujet PDF / Imprimer';
export const QUESTION_TITLE = (i: number, question: string) => `Question ${i}/5 — ${question}`;
export const CANCEL = 'Annuler';
export const CORRECT = 'Corriger et noter (/20)';

// Results of the paper, the key and the titles when the outcome says nothing.
export const PAPER_PRINTED = 'Impression prête.';
export const PAPER_SAVED = 'Document PDF enregistré.';
export const PAPER_OPENED = 'Document PDF ouvert.';
export const TITLE_PRINTED = 'Impression du titre officiel prête.';
export const TITLE_SAVED = 'Titre PDF enregistré.';
export const TITLE_OPENED = 'Titre PDF ouvert.';
