// Texts of the team screen and of team hosting, in one place.

export const SCREEN_TITLE = 'Équipe & Wi-Fi local';
export const TEAM_HEADING = 'Partage Wi-Fi local multi-appareils';
export const TEAM_INTRO =
  'Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur navigateur ou QR Code sur le même réseau Wi-Fi.';
export const PREVIEW_PDF = 'Aperçu & PDF A4';
export const PRINT = 'Imprimer';
export const BADGE_ACTIVE = (url: string): string => `Actif · ${url}`;
export const BADGE_STOPPED = 'Serveur Wi-Fi arrêté';
export const START = 'Activer le partage Wi-Fi local';
export const STOP = 'Arrêter le partage Wi-Fi';
export const DEVICES_TITLE = (n: number): string => `Appareils secondaires connectés (${n})`;
export const NO_DEVICE =
  "Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR Code ou son lien d'invitation (15 min).";
export const DEVICE_COLUMNS = ['Collaborateur', 'Rôle', 'Appareil', 'Dernière activité', 'Action'] as const;
export const REVOKE_DEVICE = 'Révoquer cet appareil';

export const NATIVE_ONLY =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";
export const STOPPED = 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';
export const STARTED = (url: string): string =>
  `Partage Wi-Fi local actif sur ${url}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;
export const TOGGLE_FAILED = (error: string): string => `Impossible de basculer le serveur Wi-Fi local : ${error}`;
export const DEVICE_REVOKED = (label: string): string => `Appareil « ${label} » déconnecté et révoqué immédiatement.`;

// Collaborators' changes on their way into the registers
export const PULL_FAILED = (error: string): string =>
  `Les modifications des collaborateurs n'ont pas pu être récupérées : ${error}`;
export const STORE_FAILED = (error: string): string =>
  `Les modifications des collaborateurs n'ont pas pu être enregistrées sur cet appareil : ${error}`;
export const PUBLISH_FAILED = (error: string): string =>
  `Les données à jour n'ont pas pu être transmises au serveur Wi-Fi local : ${error}`;
export const STOP_REFUSED = (error: string): string =>
  `Le partage Wi-Fi reste actif : les dernières modifications des collaborateurs doivent d'abord être enregistrées sur cet appareil. ${error}`;
export const STOP_TOO_LONG = "L'enregistrement des dernières modifications des collaborateurs prend trop de temps. Réessayez dans un instant.";
export const STOPPED_WITH_LATE = (error: string): string =>
  `Partage Wi-Fi local arrêté. Les modifications arrivées au dernier moment seront reprises au prochain démarrage du partage (${error.replace(/\.$/, '')}).`;
export const REVOKE_FAILED = (error: string): string => `L'appareil n'a pas pu être révoqué : ${error}`;
export const STATE_WRITE_ERROR = (error: string): string =>
  `Le serveur Wi-Fi local ne peut pas enregistrer son état : ${error.replace(/\.$/, '')}. Les modifications des collaborateurs sont refusées tant que cela dure.`;
export const STATE_SET_ASIDE = (file: string, sections: readonly string[]): string =>
  `Le fichier d'état du serveur Wi-Fi local était illisible : il a été mis de côté (${file})` +
  (sections.length > 0 ? ` et ces parties n'ont pas pu être reprises : ${sections.join(', ')}.` : '.');
export const CONFLICT_REASON = 'Conflit de version : cette fiche a été modifiée ailleurs.';
export const SET_ASIDE_TITLE = (n: number): string => `Modifications de collaborateurs mises de côté (${n})`;
export const SET_ASIDE_TEXT =
  "Ces modifications envoyées depuis un appareil secondaire n'ont pas pu entrer dans les registres. Elles sont conservées : réessayez une fois la cause réglée.";
export const SET_ASIDE_COLUMNS = ['Collaborateur', 'Registre', 'Fiche', 'Raison', 'Action'] as const;
export const SET_ASIDE_DELETE = (id: string): string => `Suppression de ${id}`;
export const RETRY = 'Réessayer';
export const DISCARD = 'Abandonner';
export const CONFIRM_DISCARD = "Confirmer l'abandon";
export const CANCEL = 'Annuler';
export const RETRY_APPLIED = 'Modification du collaborateur enregistrée dans les registres.';
export const RETRY_CONFLICT = 'Cette fiche a été modifiée sur cet appareil : choisissez la version à garder.';
export const DISCARDED = 'Modification du collaborateur abandonnée.';

// Collaborators
export const CREATE_TITLE = 'Créer un collaborateur & générer son invitation (15 min)';
export const FIELD_NAME = 'Nom complet *';
export const FIELD_IDENTIFIANT = 'Identifiant *';
export const FIELD_PIN = 'PIN (6 chiffres) *';
export const FIELD_PASSWORD = 'Mot de passe *';
export const PASSWORD_PLACEHOLDER = '6 caractères min.';
export const FIELD_WHATSAPP = 'N° WhatsApp';
export const FIELD_ROLE = 'Rôle';
export const FIELD_WIFI = 'Nom Wi-Fi';
export const DEFAULT_WIFI = 'Wi-Fi Équipe';
export const DEFAULT_PREFIX = '+242 ';
export const ROLE_OPTIONS: ReadonlyArray<readonly [string, string]> = [
  ['gestionnaire', 'Gestionnaire (écriture + suppression + audit)'],
  ['operateur', 'Opérateur (saisie, sans suppression)'],
  ['lecteur', 'Lecteur (consultation seule)'],
];
export const CREATE = 'Créer collaborateur & invitation 15 min';
export const CREATING = 'Création sécurisée…';

// Current invitation
export const CURRENT_TITLE = 'Invitation en cours';
export const CODE_PREFIX = "Code d'invitation 15 minutes : ";
export const LINK_PREFIX = 'Lien exact : ';
export const MESSAGE_NAME = "Message d'invitation";
export const COPY_LINK = 'Copier le lien';
export const COPY_INVITATION = "Copier l'invitation";
export const SEND_WHATSAPP = 'Envoyer sur WhatsApp';
export const LINK_COPIED = "Lien d'invitation exact copié dans le presse-papiers.";
export const INVITATION_COPIED = "Message d'invitation copié dans le presse-papiers.";
export const COPY_FAILED = "Le texte n'a pas pu être copié dans le presse-papiers.";
export const QR_ALT = (code: string): string => `QR Code invitation ${code}`;
export const QR_CAPTION = 'Scanner pour rejoindre';

// Code check
export const CHECK_TITLE = "Vérifier un code d'invitation (15 minutes)";
export const CHECK_FIELD = 'Code à 6 chiffres';
export const CHECK_SUBMIT = "Valider l'invitation";

// Collaborator table
export const TABLE_NAME = 'Collaborateurs';
export const TABLE_COLUMNS = ['Identifiant', 'Nom', 'Rôle', 'Premier accès', 'Statut', 'Actions'] as const;
export const NO_FIRST_ACCESS = '—';
export const FIRST_ACCESS_PENDING = 'À personnaliser';
export const FIRST_ACCESS_DONE = 'Personnalisé';
export const STATUS_ACTIVE = 'Actif';
export const STATUS_REVOKED = 'Révoqué';
export const OWNER_ACTION = 'Maître';
export const INVITE = 'Inviter (15 min)';
export const REVOKE = 'Révoquer';
export const REACTIVATE = 'Réactiver';
export const ACTION_FAILED = "L'opération n'a pas pu être enregistrée sur cet appareil. Veuillez réessayer.";
