// Texts of the help and about screens.
import { APP_NAME } from '../shell/texts';

export const HELP_HEADING = `Aide interactive hors ligne — ${APP_NAME}`;
export const HELP_LINE = 'Guide pas-à-pas disponible sans Internet · Assistance WhatsApp : ';
export const GUIDE_BUTTON = 'Guide PDF / Imprimer';
export const OPEN_TRAINING = 'Ouvrir la Formation';
export const TABS_LABEL = "Rubriques de l'aide";
export const START_TAB = 'Prise en main';

export const CARD_OFFLINE_TITLE = 'Travail 100 % hors ligne et données locales';
export const CARD_OFFLINE_TEXT =
  "Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.";
export const CARD_UPDATES_TITLE = 'Mises à jour ponctuelles et journal des nouveautés';
export const UPDATES_NAME = 'Mises à jour & Nouveautés';
export const CARD_UPDATES_AFTER =
  ', consultez à tout moment sans Internet ce que chaque version apporte en français simple.';
export const CHECK_NAME = 'Vérifier les mises à jour';
export const CARD_UPDATES_SAFE = ' ne touche à aucune de vos données : fiches, réglages et sauvegardes restent intacts.';
export const OPEN_UPDATES = 'Ouvrir Mises à jour & Nouveautés';
export const CARD_BACKUP_TITLE = 'Sauvegardes chiffrées et sécurité';
export const SETTINGS_NAME = 'Paramètres';
export const CARD_BACKUP_AFTER =
  ', exportez régulièrement une sauvegarde chiffrée protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.';

export const MODULE_LINE_OBJECT = 'Objet géré : ';
export const MODULE_LINE_DOCUMENT = ' · Document associé : ';

export const GUIDE_FILE = 'Guide-Aide-slv.pdf';
export const GUIDE_PRINTED = 'Impression prête.';
export const GUIDE_PRINT_FAILED = 'Impression impossible.';
export const GUIDE_SAVED = 'Guide PDF enregistré.';
export const GUIDE_SAVE_FAILED = "Échec de l'export PDF.";

export const ABOUT_HEADING = `À propos — ${APP_NAME}`;
export const PUBLIC_VERSION = (version: string) => `Version publique ${version}`;
export const PUBLIC_VERSION_LABEL = 'Version publique :';
export const PURPOSE =
  "Président d'une association de quartier, mobilisant les habitants autour de la propreté, de la sécurité et des fêtes de solidarité : recensement des ménages et commerces adhérents par ruelle, organisation des travaux collectifs d'assainissement et curage des caniveaux, rondes de vigilance, lampadaires et médiation de voisinage, fêtes fraternelles et prêt des bâches/chaises communes, ainsi que suivi clair des cotisations mensuelles.";
export const APP_ICON_NAME = "Icône de l'application";
