// Texts of the updates screen, its reminder and the post-update card, in one place.

export const UPDATES_TITLE = 'Mises à jour & Nouveautés';
export const INSTALLED_VERSION = 'Version installée : ';
export const LAST_CHECK = ' · Dernière vérification : ';
export const OFFLINE_BY_DEFAULT = ' · 100 % hors ligne par défaut';
export const CHECK = 'Vérifier les mises à jour';
export const CHECKING = 'Vérification…';
export const CHECK_RUNNING = 'Vérification ponctuelle auprès de VELDOR en cours…';
export const SAFE_BOX =
  'Installer une nouvelle version conserve toutes vos fiches, vos comptes et vos réglages.' +
  " Aucune connexion Internet automatique n'est jamais lancée sans votre accord.";
export const RETRY = 'Réessayer';

// The check
export const ALREADY_LATEST = (running: string): string =>
  `Vous utilisez déjà la dernière version certifiée (${running}).`;
export const UP_TO_DATE = (running: string): string =>
  `Votre application est à jour (version ${running}). Vos données restent 100 % hors ligne.`;
export const UPDATE_AVAILABLE = (latest: string): string =>
  `Nouvelle version ${latest} disponible et vérifiée. Vos données seront conservées intégralement.`;
export const UPDATE_REFUSED = 'Mise à jour refusée par le contrôle de sécurité.';
export const OFFLINE =
  'Connexion Internet indisponible pour le moment. Vous pouvez continuer à travailler normalement sans Internet et réessayer plus tard.';

// verify_manifest
export const NOT_CERTIFIED = "Cette version n'est pas encore certifiée à 100 % par VELDOR.";
export const BAD_DIGEST = 'Empreinte de sécurité SHA-256 absente ou invalide.';
export const BAD_SIGNATURE = 'Signature numérique Ed25519 absente ou tronquée.';
export const SIGNATURE_REFUSED = 'Signature numérique Ed25519 refusée par votre application.';

// download_and_install
export const MANIFEST_INVALID = 'Signature du manifeste invalide.';
export const STEP_BACKUP = 'Sauvegarde locale préventive de toutes vos données…';
export const STEP_SECURE_DOWNLOAD = 'Téléchargement sécurisé de la mise à jour…';
export const STEP_DOWNLOADING = (percent: number): string => `Téléchargement en cours (${percent} %)…`;
export const INSTALL_FAILED = 'Échec de la mise à jour Windows : ';
export const INSTALLER_LAUNCHED =
  'Installeur Windows vérifié et lancé. Vos données sont conservées intégralement.';
export const PROTECTED_RECORDS = (n: number): string => `${n} fiche(s) protégées`;

// The update card
export const READY_TO_INSTALL = (latest: string): string => `Nouvelle version ${latest} prête à installer`;
export const VERIFIED_DIGEST = 'Empreinte vérifiée : ';
export const SIZE = ' · Taille : ';
export const INSTALL = (latest: string): string => `Télécharger et installer v${latest}`;
export const INSTALLING = 'Téléchargement sécurisé…';
export const PROGRESS_NAME = 'Progression de la mise à jour';

// Release notes
export const NOTES_TITLE = 'Journal des nouveautés (consultable sans Internet)';
export const NOTES_FILTER_NAME = 'Filtrer les nouveautés';
export const ALL = 'Tout';
export const NOTES_HEADING = (version: string, date: string): string => `Version ${version} — ${date}`;
export const CURRENT_VERSION = ' (Version actuelle)';
export const POINTS = (n: number): string => `${n} point${n > 1 ? 's' : ''}`;

// Reminder and post-update card
export const REMINDER_TIP = 'Pensez à vérifier les mises à jour si vous le souhaitez';
export const INSTALLED_CARD_TITLE = (version: string): string => `Version ${version} installée`;
export const INSTALLED_CARD_TEXT =
  "Vos fiches, vos comptes et vos réglages sont intacts. L'application fonctionne 100 % hors ligne.";
export const READ_NOTES = 'Lire le journal des mises à jour';
export const CLOSE = 'Fermer';
export const SNAPSHOT_FAILED =
  "La sauvegarde préventive de vos données a échoué : la mise à jour n'a pas été lancée. Vos données sont intactes.";
export const INSTALLER_UNREADABLE = "réponse de l'installeur illisible.";
export const NO_DESKTOP = "Cette action n'est disponible que dans l'application de bureau.";
