// The issuer of the certificates and the diploma: the application's
// publisher, its support line and the signatory, with their images.
import { cachet, logo, signature } from 'virtual:solvane-issuer';

export const ISSUER = {
  nom: 'VELDOR',
  slogan: 'Logiciels métier hors ligne pour les associations',
  telephone: '+242 06 512 48 30',
  ville: 'Brazzaville',
  titreSignataire: 'Le Directeur de la formation',
  nomSignataire: 'Olivier Mbemba',
  logo,
  signature,
  cachet,
} as const;

export type Issuer = typeof ISSUER;
