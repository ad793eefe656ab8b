// The content of the five registers. Changing a key here changes stored data:
// keys, tables and option texts are what records and files hold.
#include "modules/catalogue_data.hpp"

namespace solvane::modules {
namespace {

// Long example texts are split over several lines.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)

FieldDef text(std::string cle, std::string libelle, bool court, bool required = true) {
  // Text fields are required unless told otherwise. `court` is set by each caller, and module
  // definitions pass false for the central title field of each register.
  return {.cle = std::move(cle),
          .libelle = std::move(libelle),
          .type = "texte",
          .obligatoire = required,
          .court = court};
}

// Always short. The prefix starts the codes that automatic_code generates, such as
// "COT-2026-0042"; initial_values fills the field with one when a record is created.
FieldDef code(std::string cle, std::string libelle, std::string prefix) {
  FieldDef f = text(std::move(cle), std::move(libelle), true);
  // The rule is attached after building so the field keeps every text default and only gains the
  // code rule.
  f.auto_rule = AutoRule{AutoRule::Kind::Code, std::move(prefix)};
  return f;
}

// Every date field is required and short, and its Today rule makes initial_values fill it with the
// current date.
FieldDef date(std::string cle, std::string libelle) {
  return {.cle = std::move(cle),
          .libelle = std::move(libelle),
          .type = "date",
          .obligatoire = true,
          .court = true,
          .auto_rule = AutoRule{AutoRule::Kind::Today, {}}};
}

FieldDef choice(std::string type, std::string cle, std::string libelle,
                std::vector<std::string> options) {
  // Options keep their given order, and the first one is the value a new record starts with.
  return {.cle = std::move(cle),
          .libelle = std::move(libelle),
          .type = std::move(type),
          .obligatoire = true,
          .court = true,
          .options = std::move(options)};
}

// Free choice lists, stored with type "select".
FieldDef select(std::string cle, std::string libelle, std::vector<std::string> options) {
  return choice("select", std::move(cle), std::move(libelle), std::move(options));
}

// The key is always "statut" because kpi_values reads that key for cancellation and status counts.
// The option texts are the exact strings that count_status indicators compare against.
FieldDef status(std::vector<std::string> options) {
  return choice("statut", "statut", "Statut", std::move(options));
}

// The caller names the type. "montant" makes the field display as an amount through
// is_amount_field, while "entier" keys here carry count fragments such as "nb_" or "quantite" and
// show as whole numbers.
FieldDef number(std::string type, std::string cle, std::string libelle) {
  return {.cle = std::move(cle),
          .libelle = std::move(libelle),
          .type = std::move(type),
          .obligatoire = true,
          .court = true};
}

FieldDef notes(std::string libelle) {
  // Every module stores its notes under the same "observations" key. Required and short are left
  // at the FieldDef defaults, unlike the other helpers, which set them.
  return {.cle = "observations", .libelle = std::move(libelle), .type = "textarea"};
}

// Flagged as money so the figure can be shown as an amount. The field key must match a field of
// the same module, or every record adds 0.
KpiDef sum(std::string libelle, std::string field) {
  return {.libelle = std::move(libelle),
          .est_montant = true,
          .kind = KpiDef::Kind::Sum,
          .field = std::move(field)};
}

// The status must be copied exactly from the module's status options, or the count stays 0.
KpiDef count_status(std::string libelle, std::string status) {
  return {.libelle = std::move(libelle),
          .kind = KpiDef::Kind::CountStatus,
          .status = std::move(status)};
}

KpiDef count_all(std::string libelle) {
  // Counts every record, cancelled ones included.
  return {.libelle = std::move(libelle), .kind = KpiDef::Kind::CountAll};
}

// An example record: the module's business fields in form order.
Record example(const std::vector<FieldDef>& fields, std::vector<Value> values) {
  Record r;
  // `i` only advances on fields that take a value, so the list omits computed fields.
  std::size_t i = 0;
  for (const FieldDef& f : fields) {
    if (f.type == "calcule") {
      r.set(f.cle, 0);  // computed once the module is complete
      continue;
    }
    // Missing values become empty text and extra values are ignored, so a short list never shifts
    // later fields.
    r.set(f.cle, i < values.size() ? values[i] : Value(""));
    ++i;
  }
  return r;
}

ModuleDef module1() {
  // The table name is what stored records are filed under, so it must stay unique across the five
  // modules for module_by_table to find each one.
  ModuleDef m{.id = "module1",
              .nom = "Ménages, Parcelles & Adhérents",
              .nom_court = "Habitants",
              .icone = "equipe",
              .table = "menages_adherents_quartier",
              .objet_central = "Ménage ou adhérent"};
  // Ten fields, and every example gives exactly ten values in this order.
  m.champs = {
      text("num_parcelle", "N° parcelle / carte", true),
      date("date_inscription", "Date d'adhésion"),
      text("chef_menage", "Chef de ménage / Commerce", false),
      text("bloc_ruelle", "Bloc / Avenue / Ruelle", true),
      select("profil_resident", "Qualité au quartier",
             {"Propriétaire résident", "Locataire adhérent", "Commerçant / Atelier du quartier",
              "Membre du Bureau exécutif", "Sage / Comité des anciens"}),
      text("telephone_contact", "Téléphone / WhatsApp", true),
      number("entier", "nb_occupants", "Personnes parcelle"),
      number("montant", "cotisation_mensuelle", "Forfait mensuel"),
      status({"Adhérent à jour", "Nouveau voisin accueilli", "Retard cotisation",
              "Exonéré (Personne âgée)"}),
      notes("Compétence utile au quartier & notes"),
  };
  // Six list columns; store_indexes indexes only the first four, and the phone and fee columns
  // stay unindexed.
  m.colonnes = {"num_parcelle",    "chef_menage",       "bloc_ruelle",
                "profil_resident", "telephone_contact", "cotisation_mensuelle"};
  // This is the only register sorted ascending, by parcel number.
  m.tri_defaut = {"num_parcelle", "asc"};
  // Over the three examples these give 9 000 in fees (2 000 + 5 000 + 2 000), two members up to
  // date and three in total.
  m.indicateurs = {sum("Total forfait mensuel", "cotisation_mensuelle"),
                   count_status("Habitants (Adhérent à jour)", "Adhérent à jour"),
                   count_all("Total habitants")};
  m.documents = {
      {"carte-adherent-registre-parcelles-quartier-a4",
       "Fiche d'adhésion de parcelle et registre officiel des résidents du quartier A4"}};
  m.exemples = {
      example(m.champs, {"PAR-B2-014", "10/01/2026", "Famille M. Hilaire Mabiala",
                         "Bloc B · Rue des Manguiers", "Propriétaire résident", "+242 06 111 22 33",
                         6, 2000, "Adhérent à jour",
                         "Électricien retraité · Aide bénévolement à l'entretien des lampadaires "
                         "solaires."}),
      example(m.champs, {"PAR-A1-008", "15/02/2026", "Alimentation & Dépôt Maman Odile",
                         "Bloc A · Carrefour Principal", "Commerçant / Atelier du quartier",
                         "+242 05 222 33 44", 3, 5000, "Adhérent à jour",
                         "Contribue également en packs d'eau lors des journées de salubrité."}),
      example(m.champs,
              {"PAR-C3-029", "05/11/2026", "M. & Mme Didier Loubaki", "Bloc C · Impasse de l'École",
               "Locataire adhérent", "+242 06 333 44 55", 4, 2000, "Nouveau voisin accueilli",
               "Charte de bon voisinage et horaires de collecte des ordures remis à "
               "l'arrivée."}),
  };
  return m;
}

ModuleDef module2() {
  ModuleDef m{.id = "module2",
              .nom = "Salubrité, Travaux Citoyens & Cadre de Vie",
              .nom_court = "Propreté",
              .icone = "calendrier",
              .table = "actions_salubrite_quartier",
              .objet_central = "Opération citoyenne"};
  // The date is the second field in every module, right after the reference code or number.
  m.champs = {
      code("code_operation_proprete", "Réf. journée citoyenne", "ENT"),
      date("date_salubrite", "Date d'action"),
      text("intitule_chantier", "Action de propreté / travaux", false),
      select("type_travaux", "Nature des travaux",
             {"Curage des caniveaux pluviaux", "Désherbage & Balayage général",
              "Évacuation dépotoir par tricycle", "Remblayage ruelle / Passerelle",
              "Plantation d'arbres & Hygiène"}),
      text("zone_concernee", "Ruelle / Carrefour traité", true),
      number("entier", "habitant_mobilises", "Voisins mobilisés"),
      number("montant", "depense_logistique", "Tricycle, Gants & Eau"),
      status({"Réalisée avec succès", "Programmée samedi", "En cours", "Appui Mairie demandé"}),
      notes("Outillage sorti, volume évacué & remerciements"),
  };
  // Indexed columns here are the code, date, title and zone.
  m.colonnes = {"code_operation_proprete", "date_salubrite",     "intitule_chantier",
                "zone_concernee",          "habitant_mobilises", "depense_logistique"};
  m.tri_defaut = {"date_salubrite", "desc"};
  // From the examples: 78 000 spent (28 000 + 15 000 + 35 000), two actions done and three in
  // total.
  m.indicateurs = {sum("Total tricycle, gants & eau", "depense_logistique"),
                   count_status("Propreté (Réalisée avec succès)", "Réalisée avec succès"),
                   count_all("Total propreté")};
  m.documents = {{"pv-operation-salubrite-quartier-a4",
                  "Compte-rendu d'opération citoyenne de propreté et d'assainissement A4"}};
  m.exemples = {
      example(m.champs, {"SAL-SLV-11", "07/11/2026",
                         "Grand curage du collecteur pluvial avant les grosses pluies",
                         "Curage des caniveaux pluviaux", "Avenue Principale & Bloc A", 42, 28000,
                         "Réalisée avec succès",
                         "6 voyages de tricycle motorisé évacués · Zéro inondation constatée lors "
                         "de l'averse suivante."}),
      example(m.champs,
              {"SAL-SLV-12", "21/11/2026", "Désherbage des abords de l'école primaire et chaulage",
               "Désherbage & Balayage général", "Bloc C · Impasse de l'École", 31, 15000,
               "Réalisée avec succès",
               "12 brouettes et 15 pelles de l'association utilisées et réintégrées "
               "propres au magasin."}),
      example(m.champs,
              {"SAL-SLV-13", "05/12/2026", "Journée citoyenne mensuelle & pose de 4 bacs à ordures",
               "Évacuation dépotoir par tricycle", "Carrefour Marché & Bloc B", 50, 35000,
               "Programmée samedi", "Rassemblement à 07h00 au sifflet du responsable salubrité."}),
  };
  return m;
}

ModuleDef module3() {
  ModuleDef m{.id = "module3",
              .nom = "Veille Sécurité, Éclairage & Médiation",
              .nom_court = "Sécurité",
              .icone = "cadenas",
              .table = "securite_eclairage_mediation_quartier",
              .objet_central = "Dossier veille ou médiation"};
  // This module has no count field; its one number is the "montant" cost.
  m.champs = {
      code("code_dossier_veille", "N° registre veille", "DOS"),
      date("date_signalement", "Date suivi"),
      text("objet_intervention", "Veille, éclairage ou litige", false),
      select("categorie_veille", "Domaine civique",
             {"Équipe vigilance nocturne", "Lampadaire solaire / Éclairage",
              "Médiation amiable voisinage", "Signalement Chef de quartier",
              "Prévention nuisances & Bruit"}),
      text("secteur_rue", "Secteur / Ruelle", true),
      text("referent_zone", "Chef de bloc référent", true),
      number("montant", "cout_maintenance", "Frais / Indemnité veille"),
      status({"Dispositif actif", "Résolu à l'amiable", "Réparé & Éclairé", "Transmis autorités"}),
      notes("Mesures prises & accord signé entre voisins"),
  };
  // Only the first four columns, code, date, subject and category, become store indexes.
  m.colonnes = {"code_dossier_veille", "date_signalement", "objet_intervention",
                "categorie_veille",    "secteur_rue",      "cout_maintenance"};
  m.tri_defaut = {"date_signalement", "desc"};
  // From the examples: 210 000 in costs (90 000 + 0 + 120 000), one active item and three in
  // total.
  m.indicateurs = {sum("Total frais / indemnité veille", "cout_maintenance"),
                   count_status("Sécurité (Dispositif actif)", "Dispositif actif"),
                   count_all("Total sécurité")};
  m.documents = {
      {"fiche-veille-securite-mediation-quartier-a4",
       "Procès-verbal de médiation amiable ou fiche de veille citoyenne du quartier A4"}};
  m.exemples = {
      example(m.champs,
              {"SEC-SLV-01", "25/11/2026",
               "Installation de 3 projecteurs solaires autonomes au croisement sombre",
               "Lampadaire solaire / Éclairage", "Passerelle Bloc B - Bloc C", "M. Hilaire Mabiala",
               90000, "Réparé & Éclairé",
               "Passage piéton sécurisé jusqu'à l'aube pour les travailleurs et élèves."}),
      example(m.champs, {"SEC-SLV-02", "28/11/2026",
                         "Médiation écoulement eaux de pluie entre parcelles B2-18 et B2-19",
                         "Médiation amiable voisinage", "Rue des Manguiers", "Comité des Sages", 0,
                         "Résolu à l'amiable",
                         "Rigole maçonnée réalisée d'un commun accord entre les deux familles "
                         "voisines."}),
      example(m.champs,
              {"SEC-SLV-03", "30/11/2026",
               "Coordination ronde des 4 veilleurs de nuit équipés de torches et sifflets",
               "Équipe vigilance nocturne", "Ensemble Blocs A, B et C",
               "M. Firmin Okemba (Sécurité)", 120000, "Dispositif actif",
               "Numéro d'urgence du commissariat d'arrondissement affiché chez chaque "
               "chef de bloc."}),
  };
  return m;
}

ModuleDef module4() {
  ModuleDef m{.id = "module4",
              .nom = "Fêtes de Solidarité, Entraide & Matériel",
              .nom_court = "Solidarité",
              .icone = "client",
              .table = "solidarite_materiel_quartier",
              .objet_central = "Action sociale ou matériel"};
  // Nine fields, each example filling all nine.
  m.champs = {
      code("code_solidarite", "Réf. entraide / prêt", "SOL"),
      date("date_evenement", "Date événement"),
      text("intitule_solidarite", "Fête, entraide ou matériel", false),
      select(
          "type_entraide", "Catégorie fraternelle",
          {"Fête annuelle des voisins", "Arbre de Noël des enfants", "Assistance deuil / Maladie",
           "Félicitations naissance / Mariage", "Prêt bâches, chaises & outils"}),
      text("famille_ou_lieu", "Bénéficiaire ou Place", true),
      number("entier", "quantite_elements", "Participants / Chaises"),
      number("montant", "enveloppe_allouee", "Enveloppe solidarité"),
      status({"Remis / Célébré", "Matériel restitué complet", "En préparation", "Prêt en cours"}),
      notes("Détail de la délégation du bureau & état du matériel"),
  };
  // The beneficiary and envelope columns are listed but beyond the four indexed ones.
  m.colonnes = {"code_solidarite", "date_evenement",  "intitule_solidarite",
                "type_entraide",   "famille_ou_lieu", "enveloppe_allouee"};
  m.tri_defaut = {"date_evenement", "desc"};
  // From the examples: 355 000 allotted (50 000 + 280 000 + 25 000), one delivered and three in
  // total.
  m.indicateurs = {sum("Total enveloppe solidarité", "enveloppe_allouee"),
                   count_status("Solidarité (Remis / Célébré)", "Remis / Célébré"),
                   count_all("Total solidarité")};
  m.documents = {{"bon-entraide-sortie-materiel-quartier-a4",
                  "Attestation d'entraide fraternelle et bon de prêt du matériel commun A4"}};
  m.exemples = {
      example(m.champs, {"SOL-SLV-01", "24/11/2026",
                         "Soutien fraternel et mise à disposition de 2 bâches + 80 chaises",
                         "Assistance deuil / Maladie", "Famille Bouity · Parcelle A1-12", 80, 50000,
                         "Matériel restitué complet",
                         "Enveloppe de condoléances remise par le Président et chaises réintégrées "
                         "sans casse."}),
      example(m.champs, {"SOL-SLV-02", "22/12/2026",
                         "Grande Fête de Fraternité du Quartier & Goûter des Enfants",
                         "Fête annuelle des voisins", "Terrain Communautaire Central", 250, 280000,
                         "En préparation",
                         "Repas communautaire partagé, remise du prix de la parcelle la plus "
                         "fleurie et propre."}),
      example(m.champs,
              {"SOL-SLV-03", "29/11/2026", "Visite de félicitations pour la naissance des jumeaux",
               "Félicitations naissance / Mariage", "Foyer M. & Mme Loubaki · Bloc C", 8, 25000,
               "Remis / Célébré",
               "Panier layette et savons offerts par la commission des mamans du "
               "quartier."}),
  };
  return m;
}

ModuleDef module5() {
  ModuleDef m{.id = "module5",
              .nom = "Cotisations Ménages & Caisse du Quartier",
              .nom_court = "Caisse Quartier",
              .icone = "banque",
              .table = "cotisations_caisse_quartier",
              .objet_central = "Cotisation ou dépense"};
  // Built by hand because none of the helpers makes a computed field. It displays as an amount
  // because its type is "calcule" and its key holds the money fragment "reste".
  FieldDef remainder{
      .cle = "reste_a_payer", .libelle = "Reste à recouvrer", .type = "calcule", .court = true};
  // The remainder is montant_attendu minus montant_verse, clamped at zero, and blank when either
  // operand cannot be read.
  remainder.calcule = ComputeRule{"montant_attendu", "montant_verse"};
  // Ten fields, of which the computed one takes no value from the examples, so each example gives
  // nine.
  m.champs = {
      code("code_quittance", "N° reçu / pièce", "COT"),
      date("date_versement", "Date opération"),
      text("parcelle_ou_tiers", "Ménage, parcelle ou tiers", false),
      select("rubrique_caisse", "Objet du mouvement",
             {"Cotisation mensuelle propreté/veille", "Collecte spéciale fête & solidarité",
              "Don d'appui au quartier", "Achat outillage & Lampadaires",
              "Règlement veilleurs & Tricycle"}),
      select("mode_collecte", "Mode de versement",
             {"Espèces carnet trésorier", "Mobile Money Association", "Versement chef de bloc"}),
      number("montant", "montant_attendu", "Montant appelé / prévu"),
      number("montant", "montant_verse", "Somme encaissée/payée"),
      remainder,
      status({"À jour (Quittance émise)", "Versement partiel", "Dépense approuvée",
              "Relance courtoise"}),
      notes("Mois couverts & visa du trésorier général"),
  };
  // All three money columns appear in the list, but only the first is among the four indexed.
  m.colonnes = {"code_quittance",  "date_versement", "parcelle_ou_tiers",
                "montant_attendu", "montant_verse",  "reste_a_payer"};
  m.tri_defaut = {"date_versement", "desc"};
  // Two sums here. Over the examples the paid total is 421 000 (56 000 + 245 000 + 120 000) and
  // the outstanding total 59 000 (4 000 + 55 000 + 0), with one receipt up to date and three
  // entries in total.
  m.indicateurs = {
      sum("Total encaissé", "montant_verse"), sum("Reste à recouvrer", "reste_a_payer"),
      count_status("Caisse Quartier (À jour (Quittance émise))", "À jour (Quittance émise)"),
      count_all("Total caisse quartier")};
  m.documents = {{"quittance-cotisation-bilan-caisse-quartier-a4",
                  "Quittance officielle de cotisation et état financier de l'association de "
                  "quartier A4"}};
  m.exemples = {
      example(m.champs,
              {"COT-SLV-101", "28/11/2026", "Collecte groupée Bloc B (28 parcelles sur 30)",
               "Cotisation mensuelle propreté/veille", "Versement chef de bloc", 60000, 56000,
               "Versement partiel",
               "Mois de novembre reversé au trésorier · 2 parcelles en voyage "
               "régularisent lundi."}),
      example(m.champs,
              {"COT-SLV-102", "29/11/2026", "Souscription Fête de fin d'année des familles",
               "Collecte spéciale fête & solidarité", "Mobile Money Association", 300000, 245000,
               "Versement partiel",
               "Tableau d'avancement affiché chaque dimanche lors de la réunion du "
               "bureau."}),
      example(m.champs,
              {"COT-SLV-103", "30/11/2026", "Indemnités mensuelles équipe vigilance nocturne",
               "Règlement veilleurs & Tricycle", "Espèces carnet trésorier", 120000, 120000,
               "Dépense approuvée",
               "Décharge contresignée par le Président, le Trésorier et le Commissaire "
               "aux comptes."}),
  };
  return m;
}

// NOLINTEND(bugprone-suspicious-missing-comma)

}  // namespace

std::vector<ModuleDef> build_catalogue() {
  // Module order is fixed, and module1 comes first, so it is what module_by_id returns for an
  // unknown id.
  std::vector<ModuleDef> modules = {module1(), module2(), module3(), module4(), module5()};
  for (ModuleDef& m : modules) {
    // Replaces the placeholder 0 of each computed field. The example values are stored numbers
    // rather than text, so they are read directly.
    for (Record& r : m.exemples) r = computed_values(m, std::move(r));
  }
  return modules;
}

}  // namespace solvane::modules
