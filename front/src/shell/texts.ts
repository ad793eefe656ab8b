// Texts of the shell, in one place.
export const APP_NAME = 'VELDOR Solvane Pro';
export const LOADING = `Chargement de ${APP_NAME}...`;
export const CORE_FAILED = 'Impossible de démarrer le moteur de règles : ';
export const DASHBOARD_TITLE = 'Tableau de bord';
export const NO_KPI = '—';
