// Texts of the settings screen, in one place.

export const TABS_NAME = 'Rubriques des paramètres';
export const SCREEN_TITLE = 'Paramètres';
export const TAB_IDENTITY = 'Identité';
export const TAB_DISPLAY = 'Affichage';
export const SHOW_ALL = 'Tout afficher';

export const IDENTITY_TITLE = 'Identité de votre entreprise et documents A4';
export const FIELD_NAME = 'Entreprise *';
export const FIELD_COUNTRY = 'Pays & devise';
export const FIELD_CITY = 'Ville signature';
export const FIELD_FUNCTION = 'Fonction';
export const FIELD_SIGNATORY = 'Signataire';
export const FIELD_MENTIONS = 'Mentions en-tête A4';
export const SAVE_IDENTITY = "Enregistrer l'identité";
export const SAVED = 'Identité et préférences documentaires enregistrées.';
export const SAVE_FAILED = "L'identité n'a pas pu être enregistrée. Veuillez réessayer.";

export const DISPLAY_TITLE = 'Affichage des formulaires, sauvegardes chiffrées et mises à jour';
export const HEIGHT_LABEL = (value: number, unit: string): string => `Hauteur (${value} ${unit})`;
export const GAP_LABEL = (value: number, unit: string): string => `Écart libellé (${value} ${unit})`;
export const PREVIEW_TITLE = 'Aperçu immédiat (mémorisé pour votre compte)';
export const PREVIEW_LABEL = 'Exemple de libellé';
export const PREVIEW_PHONE = 'Saisie 40 dp / 2 dp — compacte et confortable';
export const PREVIEW_DESKTOP = 'Saisie confortable 16 px — hauteur et espacement appliqués';
export const RESET_PHONE = 'Rétablir (40 dp / 2 dp)';
export const RESET_DESKTOP = 'Rétablir les valeurs par défaut';
export const EXAMPLES_CREATE = 'Générer des exemples';
export const EXAMPLES_CLEAR = 'Effacer les exemples';
export const EXAMPLES_CREATED = (n: number): string => `${n} exemples créés.`;
export const EXAMPLES_CLEARED = (n: number): string =>
  `${n} exemples supprimés (vos fiches réelles sont préservées).`;
export const EXAMPLES_FAILED = "L'opération sur les exemples a échoué. Veuillez réessayer.";
export const EXAMPLES_GROUP = "Données d'exemple";

export const TAB_VISUALS = 'Visuels A4';
export const TAB_ORIENTATION = 'Orientation';

export const VISUALS_TITLE = 'Logo, signature et cachet client sur vos documents A4 (UNI-17)';
export const IMPORT_LOGO = 'Importer mon logo';
export const SHOW_LOGO = 'Afficher mon logo sur les PDF';
export const IMPORT_SIGNATURE = 'Importer ma signature';
export const APPLY_SIGNATURE = 'Apposer ma signature';
export const IMPORT_STAMP = 'Importer mon cachet';
export const APPLY_STAMP = 'Apposer mon cachet';
export const BACK_TO_HANDWRITING = 'Retour au manuscrit';
export const VISUAL_IMPORTED = 'Visuel importé et activé pour vos documents A4.';
export const IMAGE_UNREADABLE = 'Impossible de charger ce fichier image.';
export const HANDWRITING_BACK =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';
export const PREVIEW_LOGO = 'Logo importé';
export const PREVIEW_SIGNATURE = 'Signature importée';
export const PREVIEW_STAMP = 'Cachet importé';

export const ORIENTATION_TITLE = 'Orientation par défaut des impressions et exports PDF';
export const ORIENTATION_INTRO =
  "Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers PDF. Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.";
export const ORIENTATION_ROWS = {
  fiche: { label: 'Fiches individuelles', saved: 'Orientation des fiches individuelles enregistrée : ' },
  liste: { label: 'États récapitulatifs & tableaux', saved: 'Orientation des états récapitulatifs enregistrée : ' },
  vierge: { label: 'Fiches vierges terrain (PDF)', saved: 'Orientation des fiches vierges enregistrée : ' },
} as const;
export const ORIENTATION_RESET = 'Rétablir les recommandations (Portrait / Paysage)';
export const ORIENTATION_RESET_DONE =
  'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).';
