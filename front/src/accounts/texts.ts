// Texts of the set-up screen, the lock screen and the session, in one place.

// Owner set-up
export const SETUP_SUBTITLE = "Initialisation de l'appareil maître";
export const SETUP_STEP = (step: number): string => `Étape ${step} sur 2`;
export const SETUP_IDENTIFIANT = 'Identifiant du Propriétaire *';
export const SETUP_PIN = 'Code PIN personnel (6 chiffres) *';
export const SETUP_COUNTRY = 'Pays et devise (CFA / RDC hors ligne) *';
export const SETUP_ORGANISATION = 'Nom de votre structure';
export const SETUP_CITY = 'Ville de signature';
export const SETUP_SIGNATORY = 'Nom complet du signataire';
export const SETUP_FUNCTION = 'Fonction du signataire';
export const SETUP_NEXT = 'Configurer ma structure';
export const SETUP_PREVIOUS = 'Précédent';
export const SETUP_SUBMIT = 'Créer le compte et démarrer';
export const SETUP_CREATING = 'Création sécurisée du compte…';
export const SETUP_NO_IDENTIFIANT = "L'identifiant Propriétaire est obligatoire.";
export const SETUP_BAD_PIN = 'Le code PIN doit comporter exactement 6 chiffres.';
export const SETUP_FAILED =
  "Le compte n'a pas pu être créé sur cet appareil. Vérifiez l'espace disponible puis réessayez.";

// Lock screen
export const LOCK_START_REASON =
  'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
export const LOCK_DEFAULT_REASON = 'Session verrouillée — Déverrouillage local par PIN';
export const LOCK_MANUAL = 'Session verrouillée manuellement.';
export const LOCK_INACTIVITY = "Verrouillage automatique après 15 minutes d'inactivité.";
export const LOCK_BACKGROUND = 'Verrouillage automatique après 15 minutes en arrière-plan.';
export const LOCK_ACCOUNT = 'Compte *';
export const LOCK_PIN = 'Code PIN (6 chiffres) *';
export const LOCK_PIN_PLACEHOLDER = '••••••';
export const LOCK_KEYPAD = 'Clavier numérique PIN';
export const LOCK_ERASE = 'Effacer';
export const LOCK_ERASE_NAME = 'Effacer le dernier chiffre';
export const LOCK_OK = 'OK';
export const LOCK_SUBMIT = "Déverrouiller l'application";
export const LOCK_VERIFYING_BUTTON = 'Vérification...';

// Status line under the dots
export const STATUS_VERIFYING = 'Vérification sécurisée…';
export const STATUS_ERROR = 'Code PIN erroné — saisissez vos 6 chiffres';
export const STATUS_EMPTY = 'Saisissez vos 6 chiffres';
export const STATUS_TYPING = (n: number): string => `Saisie en cours : ${n} / 6 chiffres`;
export const STATUS_READY = '6 / 6 chiffres saisis — prêt à déverrouiller';

// Sign-in refusals
export const SIGN_IN_NO_IDENTIFIANT = 'Sélectionnez ou saisissez votre identifiant.';
export const SIGN_IN_BAD_PIN = 'Saisissez votre code PIN personnel à 6 chiffres.';
export const SIGN_IN_UNKNOWN = 'Identifiant introuvable sur cet appareil.';
export const SIGN_IN_REVOKED = 'Ce compte a été révoqué par le Propriétaire.';
export const SIGN_IN_WRONG_PIN = 'Code PIN incorrect. Veuillez réessayer.';
export const SIGN_IN_FAILED =
  'La vérification du code PIN a échoué sur cet appareil. Veuillez réessayer.';

// Collaborators and invitations
export const CREATE_INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
export const IDENTIFIANT_TAKEN = 'Cet identifiant existe déjà sur cet appareil.';
export const CREATED = (code: string): string =>
  `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`;
export const INVITED = (nom: string, code: string): string =>
  `Nouvelle invitation 15 minutes générée pour ${nom} : code ${code}.`;
export const REVOKED = (identifiant: string): string => `Accès de ${identifiant} révoqué immédiatement.`;
export const REACTIVATED = (identifiant: string): string => `Compte ${identifiant} réactivé.`;
export const CODE_NOT_SIX_DIGITS = "Saisissez le code d'invitation à 6 chiffres.";
export const CODE_UNKNOWN = "Aucun code d'invitation correspondant trouvé sur cet appareil maître.";
export const CODE_REFUSED = 'Code refusé.';
export const CODE_VALIDATED = (code: string, nom: string, identifiant: string): string =>
  `Invitation ${code} vérifiée et validée pour ${nom} (${identifiant}). Ce collaborateur peut se connecter.`;
