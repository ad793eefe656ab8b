// Every sentence of the dues reminders.
export const TITLE = 'Relances des impayés';
export const INTRO =
  "Ménages et tiers dont le reste à recouvrer dépasse zéro, la plus grosse dette en premier. Les dossiers d'exemple, de formation et les dépenses de la caisse ne sont pas relancés.";
export const CLOSE = 'Fermer';
export const CLOSE_NAME = 'Fermer les relances des impayés';
export const LOADING = 'Préparation des relances…';
export const BUILD_FAILED = "Les relances n'ont pas pu être préparées.";
export const HOUSEHOLDS_UNREADABLE =
  "Le registre des ménages n'a pas pu être lu : les messages WhatsApp partiront sans le numéro du ménage.";
export const EMPTY = 'Aucun impayé à relancer : tous les dossiers sont à jour.';
export const FIGURES_NAME = 'Totaux des relances';
export const FIGURE_PARTIES = 'Ménages ou tiers à relancer';
export const FIGURE_RECORDS = 'Dossiers impayés';
export const FIGURE_TOTAL = 'Total à recouvrer';
export const PREVIEW = 'État des relances PDF';
export const PRINT = "Imprimer l'état";
export const LIST_NAME = 'Relances par ménage ou tiers';
export const RECORDS = (n: number) => (n > 1 ? `${n} dossiers` : '1 dossier');
export const SINCE = (date: string) => `depuis le ${date}`;
export const MONTHS = (months: string[]) => `Mois : ${months.join(', ')}`;
export const CONTACT = (nom: string, telephone: string) => `WhatsApp : ${nom} · ${telephone}`;
export const NO_CONTACT = "Aucun numéro trouvé dans le registre des ménages : WhatsApp s'ouvre sans destinataire.";
export const MESSAGE_NAME = (tiers: string) => `Message de relance pour ${tiers}`;
export const COPY = 'Copier';
export const COPY_NAME = (tiers: string) => `Copier le message pour ${tiers}`;
export const WHATSAPP = 'WhatsApp';
export const WHATSAPP_NAME = (tiers: string) => `Envoyer le message à ${tiers} sur WhatsApp`;
export const COPIED = (tiers: string) => `Message pour ${tiers} copié dans le presse-papiers.`;
export const COPY_FAILED = "Le texte n'a pas pu être copié dans le presse-papiers.";
export const SET_ASIDE = (n: number) =>
  n > 1
    ? `${n} dossiers ne sont pas pris en compte : corrigez leur montant dans la fiche.`
    : "1 dossier n'est pas pris en compte : corrigez son montant dans la fiche.";
export const SET_ASIDE_ITEM = (reference: string, raison: string) => `${reference} : ${raison}`;
