// What each version brought, held in the application and shown offline.
import { RUNNING_VERSION } from './update_service';

export type NoteCategory = 'Nouveautés' | 'Améliorations' | 'Corrections';
export type NoteFilter = 'Tout' | NoteCategory;

export const NOTE_FILTERS: readonly NoteFilter[] = ['Tout', 'Nouveautés', 'Améliorations', 'Corrections'];

export interface ReleaseChange {
  categorie: NoteCategory;
  texte: string;
}

export interface ReleaseNote {
  version: string;
  /** JJ/MM/AAAA */
  date: string;
  resume: string;
  changements: ReleaseChange[];
}

const SPACES =
  'Ménages, Parcelles & Adhérents, Salubrité, Travaux Citoyens & Cadre de Vie, Veille Sécurité, Éclairage & Médiation, Fêtes de Solidarité, Entraide & Matériel, Cotisations Ménages & Caisse du Quartier';

/** Newest first; the first entry is always the running version. */
export const RELEASE_NOTES: readonly ReleaseNote[] = [
  {
    version: RUNNING_VERSION,
    date: '02/12/2026',
    resume: `Version complète prête à travailler sans connexion Internet avec vos 5 espaces métier (${SPACES}).`,
    changements: [
      {
        categorie: 'Nouveautés',
        texte: `Vos 5 espaces de travail sont prêts dès l'ouverture : ${SPACES}.`,
      },
      {
        categorie: 'Nouveautés',
        texte:
          'Aperçu sur feuille A4, impression directe et enregistrement en document PDF propre pour vos fiches, vos tableaux, vos certificats et vos bilans.',
      },
      {
        categorie: 'Nouveautés',
        texte:
          'Nouvel écran Mises à jour et Nouveautés pour vérifier en un clic si une amélioration officielle est disponible, sans jamais perdre vos données.',
      },
      {
        categorie: 'Améliorations',
        texte:
          'Formulaires rapides sur téléphone (deux ou trois cases côte à côte), montants clairs avec espaces de milliers et mode sombre conservé même après verrouillage.',
      },
      {
        categorie: 'Corrections',
        texte:
          "Le bouton Retour du téléphone ferme proprement la fenêtre ouverte sans jamais vous faire sortir brusquement de l'application.",
      },
    ],
  },
];

/** The versions with at least one change of the chosen category, and those changes. */
export function filter_notes(notes: readonly ReleaseNote[], filter: NoteFilter): ReleaseNote[] {
  return notes
    .map((note) => ({
      ...note,
      changements: note.changements.filter((c) => filter === 'Tout' || c.categorie === filter),
    }))
    .filter((note) => note.changements.length > 0);
}
