// The French texts of the module screen, the form and the CSV tools.
export const LOADING_RECORDS = 'Chargement des données locales...';
export const SEARCH_PLACEHOLDER = 'Rechercher…';
export const SEARCH_NAME = (nom: string): string => `Rechercher dans ${nom}`;
export const FILTER_NAME = 'Filtrer par statut';
export const FILTER_ALL = 'Tous';
export const ADD_NAME = (objet: string): string => `Ajouter ${objet}`;
export const EMPTY_MODULE = (nom: string): string => `Aucun élément enregistré dans ${nom}.`;
export const CREATE_FIRST = 'Créer le premier élément';
export const NO_RESULT = 'Aucun résultat ne correspond à votre recherche ou à vos filtres.';
export const CLEAR_FILTERS = 'Effacer les filtres';
export const CLOSE_MESSAGE_NAME = 'Fermer le message';
export const CLOSE = 'Fermer';
export const BACK = 'Retour';
export const CANCEL = 'Annuler';
export const OPEN = 'Ouvrir';
export const EDIT = 'Modifier';
export const DELETE = 'Supprimer';
export const ACTIONS = 'Actions';
export const SORT_TIP = 'Cliquer pour trier (double-clic pour aligner)';
export const SELECT_ROW = (value: string): string => `Sélectionner ${value}`;
export const SELECT_ALL = 'Tout sélectionner';
export const DELETE_SELECTION = (n: number): string => `Supprimer (${n})`;
export const EXAMPLE_BADGE = 'EXEMPLE';
export const EXAMPLE_TAG = 'EX';
export const EXAMPLE_TIP = 'Exemple pré-rempli';
export const ROW_ACTIONS = (label: string): string => `Actions pour ${label}`;
export const SHEET_NAME = (label: string): string => `Actions — ${label}`;
export const SHEET_OPEN = 'Ouvrir la fiche détaillée';
export const SHEET_EDIT = "Modifier l'enregistrement";
export const TOOLS_CLOSED = 'Outils ▾';
export const TOOLS_OPEN = 'Outils ▴';
export const IMPORT_CSV = 'Importer CSV';
export const EXPORT_CSV = 'CSV';
export const TOTALS_NAME = 'Totaux';

export const CONFIRM_TITLE = 'Confirmer la suppression';
export const CONFIRM_BEFORE = 'Voulez-vous supprimer définitivement ';
export const CONFIRM_AFTER = " ? Cette opération est enregistrée dans le journal d'audit SHA-256.";
export const WORDING_SELECTION = (n: number): string => `${n} élément(s) sélectionné(s)`;
export const WORDING_DETAIL = (objet: string): string => `cette fiche (${objet})`;
export const DELETED = (n: number): string => `${n} élément(s) supprimé(s) définitivement.`;
export const DELETE_REFUSED = "Suppression refusée par l'appareil maître.";
export const DELETE_FAILED = "La suppression n'a pas pu être enregistrée. Veuillez réessayer.";

export const DENY_CREATE = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const DENY_EDIT = "Rôle Lecteur : la modification n'est pas autorisée.";
export const DENY_IMPORT = 'Rôle Lecteur : import CSV refusé.';
export const DENY_DELETE = "Votre rôle ne permet pas la suppression d'enregistrements.";
export const DENY_SAVE = 'Rôle Lecteur : enregistrement refusé (lecture seule).';

export const DETAIL_HEADING = (objet: string, value: string): string => `Fiche ${objet} — ${value}`;
export const VERSION = (v: number): string => `Version ${v}`;
export const WHATSAPP = 'WhatsApp';
export const WHATSAPP_OPENED = 'WhatsApp ouvert avec le récapitulatif de la fiche.';
export const TITLE_EDIT = (objet: string): string => `Modifier · ${objet}`;
export const TITLE_NEW = (objet: string): string => `Nouveau · ${objet}`;
export const TITLE_DETAIL = (objet: string): string => `Fiche · ${objet}`;

export const FORM_HEADING_EDIT = (objet: string): string => `Modifier — ${objet}`;
export const FORM_HEADING_NEW = (objet: string): string => `Enregistrer — ${objet}`;
export const SUBMIT_EDIT = 'Mettre à jour';
export const SUBMIT_NEW = 'Enregistrer';
export const SELECT_EMPTY = 'Sélectionner...';
export const REQUIRED = (libelle: string): string => `Le champ « ${libelle} » est obligatoire.`;
export const NEGATIVE = (libelle: string): string => `Le champ « ${libelle} » ne peut pas être négatif.`;
export const DATE_REQUIRED = 'La date est obligatoire (format JJ/MM/AAAA).';
export const SAVED_EDIT = 'Modifications enregistrées.';
export const SAVED_NEW = 'Enregistrement créé avec succès.';
export const SAVE_FAILED = 'Enregistrement non appliqué.';
export const GUARD_TITLE = 'Modifications non enregistrées';
export const GUARD_TEXT =
  'Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?';
export const GUARD_STAY = 'Continuer la saisie';
export const GUARD_DROP = 'Abandonner';
export const GUARD_SAVE = 'Enregistrer';
export const DATE_PLACEHOLDER = 'JJ/MM/AAAA';
export const CALENDAR_TIP = 'Choisir dans le calendrier (sélection directe année / décennie)';
export const CALENDAR_BUTTON = (libelle: string): string => `Ouvrir le calendrier pour ${libelle}`;
export const CALENDAR_NAME = (libelle: string): string => `Calendrier ${libelle}`;
export const MONTHS = [
  'Janvier', 'Février', 'Mars', 'Avril', 'Mai', 'Juin',
  'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre', 'Décembre',
] as const;
export const WEEKDAYS = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;
export const TODAY = "Aujourd'hui";
export const BACK_10 = '-10a';
export const BACK_10_TIP = 'Reculer de 10 ans';
export const AHEAD_10 = '+10a';
export const AHEAD_10_TIP = 'Avancer de 10 ans';
export const MONTH_NAME = 'Mois';
export const YEAR_NAME = 'Année';

export const CSV_EMPTY = 'Le fichier CSV ne contient aucune donnée à importer.';
export const CSV_UNREADABLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

export const ALIGN_BUTTON = (k: number): string => (k > 0 ? `Alignement (${k})` : 'Alignement');
export const ALIGN_TIP = "Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau";
export const ALIGN_CELL_TIP = 'Cliquer pour aligner cette colonne';
export const PDF_LIST = 'PDF / Imprimer la liste';
export const PDF_SHORT = 'PDF';
export const BLANK_FORM = 'Fiche vierge papier';
export const LIST_TITLE = (nom: string): string => `État — ${nom}`;
export const BLANK_TITLE = (nom: string): string => `Fiche de saisie vierge — ${nom}`;
export const SELECTION_TITLE = (nom: string, n: number): string => `${nom} — Sélection (${n})`;
export const PDF_SELECTION = (n: number): string => `PDF / Imprimer la sélection (${n})`;
export const PRINT = 'Imprimer';
export const PRINT_A4 = 'Imprimer A4';
export const PREVIEW_PDF = 'Aperçu & PDF A4';
export const CSV_PROGRESS = (done: number, total: number): string => `Import CSV en cours : ${done} / ${total} lignes…`;

// Grouped receipts of the dues module.
export const RECEIPTS_PDF = (n: number): string => `Reçus PDF (${n})`;
export const RECEIPTS_PRINT = (n: number): string => `Imprimer les reçus (${n})`;
export const RECEIPTS_PREPARING = (k: number, n: number): string => `Préparation des reçus… ${k} / ${n}`;
export const RECEIPTS_WRITING = (k: number, n: number): string => `Écriture du PDF des reçus… ${k} / ${n}`;
export const RECEIPTS_PROGRESS_NAME = 'Avancement des reçus';
export const RECEIPTS_CANCEL = 'Annuler';
export const RECEIPTS_CANCEL_NAME = 'Annuler la préparation des reçus';
export const RECEIPTS_CANCELLED = 'Préparation des reçus annulée : aucun fichier enregistré.';
export const RECEIPTS_PRINT_CANCELLED = 'Impression des reçus annulée.';
export const RECEIPTS_SAVED = (n: number, message: string): string => `${n} reçu${n > 1 ? 's' : ''} en un PDF A4. ${message}`;
export const RECEIPTS_PRINTED = (n: number, message: string): string => `${n} reçu${n > 1 ? 's' : ''} à imprimer. ${message}`;
export const RECEIPTS_FAILED = (error: string): string => `Erreur export PDF des reçus : ${error}`;
export const RECEIPTS_PRINT_FAILED = (error: string): string => `Erreur impression des reçus : ${error}`;

export const REMINDERS_TOOL = 'Relances des impayés';
