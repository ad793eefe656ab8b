// Every text of the backup dialog and of sync packages, as the user reads it.
export const BACKUP_EXPORT_BUTTON = 'Exporter sauvegarde AES-256-GCM';
export const BACKUP_RESTORE_BUTTON = 'Restaurer sauvegarde';
export const BACKUP_GROUP = 'Sauvegardes chiffrées';
export const BACKUP_DIALOG_NAME = 'Sauvegarde chiffrée AES-256-GCM';
export const BACKUP_TITLE_EXPORT = 'Exporter une sauvegarde chiffrée';
export const BACKUP_TITLE_RESTORE = 'Restaurer une sauvegarde chiffrée';
export const BACKUP_TEXT =
  'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.';
export const PHRASE_LABEL = 'Phrase secrète *';
export const PHRASE_PLACEHOLDER = '6 caractères minimum';
export const CANCEL = 'Annuler';
export const CONFIRM_EXPORT = 'Chiffrer et enregistrer';
export const CONFIRM_RESTORE = 'Déchiffrer et restaurer';
export const WORKING_EXPORT = 'Chiffrement en cours…';
export const WORKING_RESTORE = 'Déchiffrement en cours…';
export const PHRASE_SHORT = 'La phrase secrète doit contenir au moins 6 caractères.';
export const BACKUP_FAILED = 'Échec de la sauvegarde.';
export const BACKUP_CREATED = 'Sauvegarde chiffrée AES-256-GCM créée. ';
export const RESTORE_REFUSED = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const RESTORED = (tables: number, lignes: number) =>
  `Sauvegarde restaurée : ${tables} module(s), ${lignes} fiche(s).`;

export const CONFLICT_WINDOW_NAME = 'Résolution de conflit de synchronisation';
export const CONFLICT_TITLE = (n: number) => `Conflit de synchronisation (${n} restant${n > 1 ? 's' : ''})`;
export const CONFLICT_MODULE = (name: string) => `Module : ${name}`;
export const CONFLICT_RECORD = (id: string) => `· Fiche ${id} ·`;
export const CONFLICT_BADGE_WIFI = 'Conflit Wi-Fi (HTTP 409)';
export const CONFLICT_BADGE_PACKAGE = 'Conflit paquet local (.json)';
export const CONFLICT_POSTPONE = 'Reporter';
export const CONFLICT_TEXT =
  'Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version à conserver : aucune donnée n\'est écrasée silencieusement.';
export const CONFLICT_FIELD = 'Champ';
export const CONFLICT_LOCAL = (v: number) => `Ma version locale (v${v})`;
export const CONFLICT_DISTANT = (v: number) => `Version distante / Maître (v${v})`;
export const CONFLICT_TAKE_DISTANT = 'Prendre la version distante';
export const CONFLICT_KEEP_LOCAL = 'Garder ma version locale';
export const CONFLICT_STORE_FAILED = "La résolution n'a pas pu être enregistrée ; le conflit reste à arbitrer.";

export const SYNC_EXPORT_BUTTON = 'Exporter paquet sync (.json)';
export const SYNC_IMPORT_BUTTON = 'Importer paquet sync (.json)';
export const SYNC_GROUP = 'Paquets de synchronisation';
export const SYNC_EXPORTED = (n: number) => `Paquet de synchronisation exporté (incluant ${n} suppression(s)). `;
export const SYNC_IMPORTED = (a: number, r: number, d: number, c: number) =>
  `Synchronisation : ${a} ajouté(s), ${r} mis à jour, ${d} supprimé(s), ${c} conflit(s) à arbitrer.`;
export const SYNC_INVALID = 'Fichier de synchronisation invalide.';
