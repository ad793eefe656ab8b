// Texts of the settings screen, in one place.

export const TABS_NAME = 'Rubriques des paramètres';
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
