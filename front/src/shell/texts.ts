// Texts of the shell, the dashboard, the journal and the settings, in one place.

export const APP_NAME = 'VELDOR Solvane Pro';
export const APP_VERSION = '2.1.0';
export const LOADING = `Chargement de ${APP_NAME}...`;
export const RETRY = 'Réessayer';
export const UNEXPECTED = 'Une erreur inattendue a empêché le démarrage.';

// Header
export const BACK = 'Retour';
export const MENU_BUTTON = 'Modules';
export const MENU_BUTTON_NAME = 'Menu principal';
export const HIDE_SIDEBAR = 'Masquer menu';
export const SHOW_SIDEBAR = 'Afficher menu';
export const THEME_BUTTON_NAME = 'Changer de thème';
export const SETTINGS_BUTTON_NAME = 'Paramètres';
export const LOCK_BUTTON_NAME = 'Verrouiller la session';
export const DISCONNECT_BUTTON_NAME = 'Déconnecter la session Wi-Fi';
export const DISCONNECT_BUTTON_TIP = (identifiant: string): string => `Déconnexion (${identifiant})`;
export const ENTRY_DISCONNECT = 'Déconnexion Wi-Fi';
export const LOCK_BUTTON_TIP = (identifiant: string): string => `Verrouiller (${identifiant})`;
export const HOME = 'Accueil';
export const CLOSE = 'Fermer';

// Menus
export const SIDEBAR_NAME = 'Navigation principale';
export const BOTTOM_BAR_NAME = 'Navigation rapide';
export const AUDIT = 'Audit';
export const DRAWER_MODULES_TITLE = 'Modules';
export const DRAWER_PLUS_NAME = 'Menu Plus';
export const DRAWER_PLUS_TITLE = 'Plus';
export const SECTION_NAVIGATION = 'Navigation';
export const SECTION_MODULES = 'Modules métier';
export const SECTION_TOOLS = 'Compte, Outils & Administration';
export const SECTION_SESSION = 'Session & Affichage';
export const SECTION_OTHER_MODULES = 'Autres modules';
export const SECTION_DISPLAY_SESSION = 'Affichage & Session';
export const ENTRY_DASHBOARD = 'Tableau de bord';
export const ENTRY_SETTINGS = 'Paramètres';
export const ENTRY_UPDATES = 'Mises à jour & Nouveautés';
export const UPDATES = 'Mises à jour';
export const UPDATES_SHORT = 'MAJ';
export const ENTRY_JOURNAL = 'Journal SHA-256';
export const ENTRY_AUDIT = 'Audit SHA-256';
export const ENTRY_TEAM = 'Équipe & Wi-Fi';
export const TEAM = 'Équipe';
export const ENTRY_DARK = 'Mode sombre';
export const ENTRY_LIGHT = 'Mode clair';
export const ENTRY_LOCK = 'Verrouiller la session';
export const ENTRY_LOCK_SHORT = 'Verrouiller';
export const TRAINING = 'Formation';
export const HELP = 'Aide';
export const ENTRY_HELP = 'Aide interactive';
export const ABOUT = 'À propos';
export const PLUS = 'Plus';

// Unsaved-changes guard
export const GUARD_TITLE = 'Modifications non enregistrées';
export const GUARD_TEXT =
  'Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?';
export const GUARD_STAY = 'Continuer la saisie';
export const GUARD_LEAVE = 'Quitter sans enregistrer';

// Dashboard
export const DASHBOARD_HEADING = (organisation: string): string => `Tableau de bord — ${organisation}`;
export const SESSION_PREFIX = ' · Session : ';
export const LOAD_EXAMPLES = 'Charger des exemples (5 modules)';
export const LOADING_EXAMPLES = 'Chargement des exemples…';
export const EXAMPLES_FAILED = "Les exemples n'ont pas pu être chargés. Veuillez réessayer.";
export const FIGURE_TOTAL = 'Total enregistrements';
export const FIGURE_MODULES = 'Modules intégrés';
export const FIGURE_DEVICE = 'ID court appareil';
export const FIGURES_NAME = 'Chiffres clés';
export const QUICK_ACCESS = 'Accès rapide aux cinq modules';
export const COUNT_BADGE_NAME = (n: string): string => `${n} enregistrement(s)`;

// Module screen
export const COUNT_LINE = (n: number, shown: string): string => `${shown} ${n < 2 ? 'élément' : 'éléments'}`;
export const EXAMPLES_ONLY = ' (exemples)';
export const READ_ONLY = ' · Lecture seule';
export const MODULE_KPIS_NAME = 'Indicateurs du module';
export const NO_KPI = '—';
export const READ_FAILED = 'La lecture de la base de données locale a échoué.';

// Journal screen
export const JOURNAL_HEADING = "Journal d'audit SHA-256";
export const JOURNAL_VERIFY = "Vérifier l'intégrité SHA-256";
export const JOURNAL_VERIFYING = 'Vérification en cours…';
export const JOURNAL_INTACT = (total: number): string => `Chaîne SHA-256 intacte (${total} entrées).`;
export const JOURNAL_ANOMALY = (index: number): string => `Anomalie détectée à l'index ${index}.`;
export const JOURNAL_COLUMNS = ['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte'] as const;
export const JOURNAL_COPY_TIP = (hash: string): string => `Copier l'empreinte intégrale : ${hash}`;
export const JOURNAL_COPIED = 'Copié';
export const JOURNAL_EMPTY = 'Aucune opération journalisée pour le moment.';
export const JOURNAL_SHOWN = (n: number): string =>
  `${n} opération(s) les plus récentes, de la plus récente à la plus ancienne.`;
export const JOURNAL_COPY_FAILED = "L'empreinte n'a pas pu être copiée dans le presse-papiers.";
export const JOURNAL_VERIFY_FAILED = "La vérification n'a pas pu lire le journal. Veuillez réessayer.";

export const TRAINING_BANNER = 'Mode formation — Données fictives isolées';
export const TRAINING_LEAVE = 'Revenir au mode opérationnel';
