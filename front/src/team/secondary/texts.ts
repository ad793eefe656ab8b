// Texts of a collaborator's device joined to the desktop over Wi-Fi.

// Join screen
export const TITLE_INVITATION = "Rejoindre l'équipe";
export const TITLE_SIGN_IN = 'Connexion collaborateur';
export const NETWORK_FALLBACK = "Réseau Wi-Fi local de l'équipe";
export const TAB_INVITATION = "Code d'invitation (15 min)";
export const TAB_SIGN_IN = 'Connexion directe';
export const INVITATION_HELP =
  "Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de l'appareil maître.";
export const CODE_LABEL = "Code d'invitation à 6 chiffres *";
export const CODE_SUBMIT = "Valider le code d'invitation";
export const CODE_BUSY = 'Vérification en cours...';
export const CODE_INVALID = "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.";
export const CODE_REFUSED = "Code d'invitation refusé par l'appareil maître.";
export const CODE_UNREACHABLE = "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.";
export const INVITED_FIRST = (name: string): string =>
  `Invitation validée pour ${name}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`;
export const INVITED = (name: string): string => `Invitation validée pour ${name}. Saisissez vos identifiants.`;

export const COLLABORATOR = 'Collaborateur : ';
export const ID_LABEL = 'Identifiant collaborateur *';
export const PASSWORD_INITIAL = 'Mot de passe initial (remis par le Propriétaire) *';
export const PASSWORD_PERSONAL = 'Mot de passe personnel *';
export const PIN_INITIAL = 'Code PIN initial à 6 chiffres *';
export const PIN_PERSONAL = 'Code PIN personnel à 6 chiffres *';
export const FIRST_ACCESS_TITLE = 'Premier accès — Personnalisation obligatoire';
export const NEW_PASSWORD = 'Nouveau mot de passe personnel (6+ car.) *';
export const NEW_PASSWORD_CONFIRM = 'Confirmer le nouveau mot de passe *';
export const NEW_PIN = 'Nouveau PIN (6 chiffres) *';
export const NEW_PIN_CONFIRM = 'Confirmer le nouveau PIN *';
export const SUBMIT_FIRST = "Enregistrer mes accès et ouvrir l'application";
export const SUBMIT = "Se connecter à l'équipe";
export const SUBMIT_BUSY = 'Authentification sécurisée...';

export const NEED_ID = 'Saisissez votre identifiant collaborateur.';
export const NEED_PIN = 'Saisissez votre code PIN à 6 chiffres.';
export const ACCOUNT_UNKNOWN = "Compte collaborateur introuvable sur l'appareil maître.";
export const FIRST_ACCESS_FOUND =
  'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.';
export const NEED_PASSWORD = 'Saisissez votre mot de passe.';
export const NEW_PASSWORD_SHORT = 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.';
export const NEW_PASSWORD_MISMATCH = 'La confirmation du nouveau mot de passe ne correspond pas.';
export const NEW_PASSWORD_SAME = 'Choisissez un mot de passe différent du mot de passe initial.';
export const NEW_PIN_BAD = 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.';
export const NEW_PIN_MISMATCH = 'La confirmation du nouveau PIN ne correspond pas.';
export const NEW_PIN_SAME = 'Choisissez un PIN personnel différent du PIN initial.';
export const SIGN_IN_REFUSED = "Connexion refusée par l'appareil maître.";
export const SIGN_IN_UNREACHABLE = "Erreur de communication avec l'appareil maître sur le Wi-Fi local.";

// Exchanges with the desktop
export const SESSION_REVOKED_SNAPSHOT = 'Session expirée ou révoquée par le Propriétaire.';
export const NETWORK_DOWN = 'Réseau Wi-Fi temporairement inaccessible.';
export const MUTATION_REVOKED = 'Session révoquée ou expirée.';
export const ROLE_REFUSED = 'Action refusée pour votre rôle.';
export const VERSION_CONFLICT = 'Conflit de version.';
export const MUTATION_OFFLINE = 'Hors ligne : opération mise en attente de synchronisation.';
export const REFRESH_REVOKED = 'Votre session a été révoquée ou a expiré.';
export const NO_SESSION = 'Session Wi-Fi non active.';
export const SEND_REVOKED = 'Session révoquée ou expirée par le Propriétaire.';
export const SEND_QUEUED = 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';
export const SEND_CONFLICT = 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.';
export const SEND_REFUSED = "Action refusée par l'appareil maître.";
export const INACTIVE = "Session Wi-Fi expirée après 5 minutes d'inactivité.";
export const INACTIVE_HIDDEN = "Session Wi-Fi fermée après 5 minutes d'inactivité.";
export const SIGNED_OUT = "Vous avez été déconnecté de l'équipe.";

// Connection banner and dashboard
export const ONLINE = 'Connecté au Wi-Fi équipe';
export const OFFLINE = 'Hors ligne (brouillons locaux actifs)';
export const PENDING = (n: number): string => `· ${n} opération(s) en attente`;
export const SYNC = 'Synchroniser';
export const SIGN_OUT = 'Déconnexion';
export const DEVICE_CARD = 'Mode collaborateur';
export const DEVICE_ONLINE = 'Wi-Fi synchronisé';
export const DEVICE_OFFLINE = 'Hors ligne';

// Drafts kept on this device
export const DESKTOP_UNAVAILABLE = "L'appareil maître n'a pas pu enregistrer la modification : elle n'a pas été acceptée.";
export const UNREADABLE_ANSWER = "Réponse illisible de l'appareil maître : la modification n'a pas été acceptée.";
export const SEND_KEPT = (reason: string): string => `${reason} Elle est gardée en brouillon sur cet appareil et sera renvoyée.`;
export const DRAFT_NOT_STORED =
  "Enregistrement refusé : la mémoire de cet appareil est pleine, le brouillon n'a pas pu être gardé. Vos saisies restent dans le formulaire ; réessayez une fois le Wi-Fi revenu ou de l'espace libéré.";
export const QUEUE_WRITE_FAILED =
  "La liste des brouillons de cet appareil n'a pas pu être mise à jour (mémoire pleine) : rien n'a été effacé, l'opération sera reprise.";
export const QUEUE_SET_ASIDE =
  'La liste des brouillons de cet appareil était illisible : elle a été mise de côté sur cet appareil, sans être effacée.';
export const QUEUE_UNREADABLE_KEPT =
  "La liste des brouillons de cet appareil est illisible et n'a pas pu être mise de côté (mémoire pleine) : elle est conservée telle quelle et aucun nouveau brouillon ne peut être enregistré.";
export const UNSYNCED_TITLE = 'Non synchronisées';
export const UNSYNCED_HELP =
  "L'appareil maître a refusé ces opérations. Elles restent sur cet appareil jusqu'à ce que vous les renvoyiez, les modifiiez ou les abandonniez.";
export const UNSYNCED_UPSERT = 'Enregistrement';
export const UNSYNCED_DELETE = 'Suppression';
export const UNSYNCED_REASON = (reason: string, status: number | null): string =>
  status === null ? reason : `${reason} (HTTP ${status})`;
export const UNSYNCED_RETRY = 'Réessayer';
export const UNSYNCED_EDIT = 'Modifier';
export const UNSYNCED_DISCARD = 'Abandonner';
export const UNSYNCED_CONFIRM = "Abandonner définitivement cette opération ? Elle ne sera jamais envoyée à l'appareil maître.";
export const UNSYNCED_CONFIRM_YES = "Confirmer l'abandon";
export const UNSYNCED_CONFIRM_NO = 'Garder';
export const UNSYNCED_SENT = "Opération renvoyée et acceptée par l'appareil maître.";
export const UNSYNCED_DISCARDED = 'Opération abandonnée.';
export const NOTICE_CLOSE = 'Fermer';
export const UNSYNCED_COUNT = (n: number): string => `· ${n} non synchronisée(s)`;
