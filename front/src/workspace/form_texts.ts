// Texts of the record saving path, the quick creation and the reference boxes.

export const CONFLICT = 'Conflit détecté : choisissez la version dans la fenêtre de résolution.';
export const OFFLINE_QUEUED = 'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.';
export const MASTER_REFUSED = "Enregistrement refusé par l'appareil maître.";

export const QUICK_CREATE_TIP = (objet: string): string => `Créer rapidement : ${objet}`;
export const QUICK_CREATE_NAME = (objet: string): string => `Création rapide : ${objet}`;
export const QUICK_CREATE_HEADING = (objet: string): string => `Création rapide — ${objet}`;
export const QUICK_CREATE_SUBMIT = 'Créer et sélectionner';
export const QUICK_CREATE_READER = 'Rôle Lecteur : création refusée.';
export const QUICK_CREATE_REFUSED = 'Création rapide refusée.';
export const QUICK_CREATE_DATE = (libelle: string, error: string): string => `${libelle} : ${error}`;
export const CREATED_AND_SELECTED = (objet: string, label: string): string => `${objet} « ${label} » créé et sélectionné.`;
export const TRAIN_ON_FORM = "S'entraîner sur ce formulaire";
