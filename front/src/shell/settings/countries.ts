// The thirteen countries offered, in display order, with their dialling
// prefix and currency. An unknown code means the Republic of the Congo.

export interface Country {
  nom: string;
  code: string;
  indicatif: string;
  devise: string;
  deviseAffichee: string;
}

export const COUNTRIES: readonly Country[] = [
  { nom: 'Cameroun', code: 'CM', indicatif: '+237', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République centrafricaine', code: 'CF', indicatif: '+236', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République du Congo', code: 'CG', indicatif: '+242', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Gabon', code: 'GA', indicatif: '+241', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Tchad', code: 'TD', indicatif: '+235', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Bénin', code: 'BJ', indicatif: '+229', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Burkina Faso', code: 'BF', indicatif: '+226', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: "Côte d'Ivoire", code: 'CI', indicatif: '+225', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Mali', code: 'ML', indicatif: '+223', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Niger', code: 'NE', indicatif: '+227', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Sénégal', code: 'SN', indicatif: '+221', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Togo', code: 'TG', indicatif: '+228', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'République démocratique du Congo', code: 'CD', indicatif: '+243', devise: 'CDF', deviseAffichee: 'CDF' },
];

export const DEFAULT_COUNTRY_CODE = 'CG';

export function country_by_code(code: string | undefined): Country {
  return (
    COUNTRIES.find((c) => c.code === code) ??
    (COUNTRIES.find((c) => c.code === DEFAULT_COUNTRY_CODE) as Country)
  );
}

/** "République du Congo (+242 — FCFA)" */
export function country_option_text(country: Country): string {
  return `${country.nom} (${country.indicatif} — ${country.deviseAffichee})`;
}

/** The top-right mentions of documents for a country: name, then its currency. */
export function country_mentions(country: Country): string {
  return `${country.nom}\nDevise : ${country.deviseAffichee} (${country.devise})`;
}
