// Texts of the shell, in one place.
export const APP_NAME = 'VELDOR Solvane Pro';
export const LOADING = `Chargement de ${APP_NAME}...`;
export const UNEXPECTED = 'Une erreur inattendue a empêché le démarrage.';
export const DASHBOARD_TITLE = 'Tableau de bord';
export const NO_KPI = '—';
