// Every sentence the documents area shows.
import type { Orientation } from './model';

export const SAVED_IN = (path: string) => `Fichier enregistré dans : ${path}`;
export const HOST_SAVE_FAILED = (error: string) => `Échec d'enregistrement Windows : ${error}`;
export const DOWNLOADED = (name: string) => `Fichier « ${name} » téléchargé.`;
export const DOWNLOAD_FAILED = (error: string) => `Échec du téléchargement : ${error}`;

export const PRINT_SENT = "Aperçu d'impression A4 envoyé vers l'imprimante.";
export const PRINT_WINDOW = "Fenêtre d'impression ouverte.";

export const ORIENTATION_NAME: Record<Orientation, string> = { portrait: 'Portrait', landscape: 'Paysage' };
export const PREPARING_PRINT = (o: Orientation) => `Préparation de l'impression A4 ${ORIENTATION_NAME[o]}…`;
export const SAVING_PDF = (o: Orientation) => `Enregistrement du PDF A4 ${ORIENTATION_NAME[o]}…`;
export const PREPARING_SHARE = 'Préparation du partage PDF…';
export const READY_TO_SHARE = (path: string) => `Fichier prêt à partager : ${path}`;
export const SHARE_FAILED = 'Partage PDF impossible.';
export const PDF_ERROR = (error: string) => `Erreur export PDF : ${error}`;
export const PRINT_ERROR = (error: string) => `Erreur impression : ${error}`;
export const BUILD_FAILED = "Le document n'a pas pu être préparé.";

export const DEFAULT_PRINTED = 'Impression prête.';
export const DEFAULT_SAVED = 'PDF enregistré.';
export const DEFAULT_OPENED = 'PDF ouvert.';

export const STAGE_NAME = 'Pages du document A4';
export const VIEWER_LABEL = (title: string) => `Visualiseur PDF A4 : ${title}`;
export const BACK = 'Retour';
export const BACK_NAME = "Retour à l'écran précédent";
export const CLOSE = 'Fermer';
export const CLOSE_NAME = 'Fermer le visualiseur documentaire';
export const ORIENTATION_GROUP = 'Orientation du document A4 (impression et PDF)';
export const ZOOM_OUT = '−';
export const ZOOM_IN = '+';
export const FIT_WIDTH = 'Largeur';
export const FIT_WIDTH_TIP = 'Ajuster à la largeur';
export const FIT_PAGE = 'Page';
export const FIT_PAGE_TIP = 'Ajuster à la page entière';
export const FULL_SCREEN = 'Plein écran';
export const REDUCE = 'Réduire';
export const PREVIOUS = 'Préc.';
export const NEXT = 'Suiv.';
export const PAGE_OF = (n: number, m: number) => `Page ${n} sur ${m}`;
export const PRINT = 'Imprimer';
export const SAVE_PDF = 'Enregistrer PDF';
export const SHARE = 'Partager';
export const MORE = '⋯';
export const MORE_NAME = 'Autres options PDF';
export const OPEN_OUTSIDE = 'Ouvrir dans lecteur externe';
export const PREVIEW_AND_PDF = 'Aperçu & PDF A4';
export const SYNTHESIS_BUTTON = 'Rapport PDF / Imprimer la synthèse';

export const MODULE_PRINTED = (label: string) => `Impression prête (${label}).`;
export const MODULE_PRINT_FAILED = 'Impression impossible.';
export const MODULE_SAVED = (label: string) => `Export PDF terminé (${label}).`;
export const MODULE_SAVE_FAILED = "Échec de l'export PDF.";
export const ORIENTATION_TEXT = 'Orientation :';
export const RECOMMENDED = (name: string) => `(Recommandé : ${name})`;
