/*
 * Checks that optimise_label and optimise_labels turn field definitions into short labels,
 * placeholders, hints, tooltips, width estimates and half- or third-row flags. The fields come
 * from the module catalogue and from hand-built FieldDefs. text_field and label_of build a field
 * and read back only its short label, and expect_labels runs tables of libelle/label pairs through
 * them. The catalogue tests pin the exact output for every module field in two currencies. The
 * other tests each isolate one step: pattern rows, key dictionary, rewrites, tail trimming, length
 * cuts, clash fallback and malformed input.
 */
#include "solvane/modules/wording.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "modules/label_patterns.hpp"
#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

using KeyedLabels = std::map<std::pair<std::string, std::string>, std::string>;

// The key is always "champ", so only the libelle and the type can change the result; the type
// defaults to plain text.
FieldDef text_field(std::string libelle, std::string type = "texte") {
  return {.cle = "champ", .libelle = std::move(libelle), .type = std::move(type)};
}

// The currency defaults to FCFA, and only the short label is returned, so tables can compare plain
// strings.
std::string label_of(const FieldDef& field, std::string_view currency = "FCFA") {
  return optimise_label(field, currency).label;
}

using LabelCase = std::pair<const char*, const char*>;  // libelle, expected label

// Each failing case prints its libelle, so one bad row in a table is identified without stopping
// the others.
void expect_labels(std::span<const LabelCase> cases) {
  for (const auto& [libelle, label] : cases) {
    EXPECT_EQ(label_of(text_field(libelle)), label) << libelle;
  }
}

// Fields whose label is shortened; every other field of the five modules
// keeps its own label.
const KeyedLabels& shortened_module_labels() {
  // Built once on first call. Keys are (module id, field key), and values are written with the
  // FCFA marker so replace_currency can adapt them.
  static const KeyedLabels labels = {
      {{"module1", "cotisation_mensuelle"}, "Forfait mensuel (FCFA)"},
      {{"module2", "depense_logistique"}, "Tricycle, Gants & Eau (FCFA)"},
      {{"module2", "observations"}, "Outillage sorti"},
      {{"module3", "date_signalement"}, "Date signalement"},
      {{"module3", "cout_maintenance"}, "Frais / Indemnité veille (FCFA)"},
      {{"module4", "enveloppe_allouee"}, "Enveloppe solidarité (FCFA)"},
      {{"module5", "date_versement"}, "Date versement"},
      {{"module5", "montant_attendu"}, "Montant appelé / prévu (FCFA)"},
      {{"module5", "montant_verse"}, "Somme encaissée/payée (FCFA)"},
      {{"module5", "reste_a_payer"}, "Reste à recouvrer (FCFA)"},
  };
  return labels;
}

// Swaps the four letters inside the first "(FCFA)" for the given currency: "Forfait mensuel
// (FCFA)" with "CDF" gives "Forfait mensuel (CDF)". Labels without the marker come back unchanged.
std::string replace_currency(std::string label, std::string_view currency) {
  if (const auto at = label.find("(FCFA)"); at != std::string::npos) {
    label.replace(at + 1, 4, currency);
  }
  return label;
}

// For each currency, every catalogue field must keep its position and key. Its short label is
// either its own libelle or the shortened entry, while label_complet is always the libelle and the
// tooltip joins the libelle and the hint.
TEST(Wording, ModuleLabelsInEveryCurrency) {
  for (const std::string_view currency : {"FCFA", "CDF"}) {
    for (const ModuleDef& module : catalogue()) {
      const auto labels = optimise_labels(module.champs, currency);
      // ASSERT ends the test on a size mismatch, before labels[i] could index past the end.
      ASSERT_EQ(labels.size(), module.champs.size());
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const FieldDef& field = module.champs[i];
        const auto known = shortened_module_labels().find({module.id, field.cle});
        const std::string expected = known == shortened_module_labels().end()
                                         ? field.libelle
                                         : replace_currency(known->second, currency);
        EXPECT_EQ(labels[i].cle, field.cle);
        EXPECT_EQ(labels[i].label, expected) << module.id << " " << field.cle;
        EXPECT_EQ(labels[i].label_complet, field.libelle);
        EXPECT_EQ(labels[i].tooltip, field.libelle + " — " + labels[i].hint);
      }
    }
  }
}

// Pins placeholders and hints for selected catalogue fields. Numeric fields get "Ex." samples and
// a digits-only hint, two of the fields get "Choisir une option", and observations fields get the
// optional-notes wording.
TEST(Wording, ModulePlaceholdersAndHints) {
  struct Case {
    const char* module;
    const char* key;
    const char* placeholder;
    const char* hint;
  };
  const Case cases[] = {
      {"module1", "num_parcelle", "Saisir n° parcelle / carte", "Renseigner : n° parcelle / carte"},
      {"module1", "date_inscription", "Saisir date d'adhésion", "Renseigner : date d'adhésion"},
      {"module1", "profil_resident", "Saisir qualité au quartier", "Choisir une option"},
      {"module1", "telephone_contact", "Ex. +242 06 000 00 00",
       "Renseigner : téléphone / whatsapp"},
      {"module1", "nb_occupants", "Ex. 1", "Renseigner : personnes parcelle"},
      {"module1", "cotisation_mensuelle", "Ex. 25 000", "Chiffres uniquement (espaces auto)"},
      {"module1", "statut", "Saisir statut", "Choisir une option"},
      {"module1", "observations", "Précisions ou notes (facultatif)", "Notes facultatives"},
      {"module2", "observations", "Précisions ou notes (facultatif)", "Notes facultatives"},
      {"module3", "date_signalement", "Saisir date signalement", "Renseigner : date signalement"},
      {"module5", "reste_a_payer", "Ex. 25 000", "Chiffres uniquement (espaces auto)"},
  };
  for (const Case& c : cases) {
    const ModuleDef& module = module_by_id(c.module);
    const FieldDef* field = module.field(c.key);
    // Stops before dereferencing a null pointer when a key is missing from its module.
    ASSERT_NE(field, nullptr) << c.key;
    const OptimisedLabel label = optimise_label(*field, "FCFA");
    EXPECT_EQ(label.placeholder, c.placeholder) << c.key;
    EXPECT_EQ(label.hint, c.hint) << c.key;
  }
  // The tooltip is built from the full libelle, not the short label. Here "Date suivi" is joined
  // to the hint "Renseigner : date signalement", although the short label is "Date signalement".
  const OptimisedLabel follow_up =
      optimise_label(*module_by_id("module3").field("date_signalement"), "FCFA");
  EXPECT_EQ(follow_up.tooltip, "Date suivi — Renseigner : date signalement");
}

// No row of the pattern table may fire on a catalogue libelle, so catalogue labels depend only on
// the other rules pinned above.
TEST(Wording, NoPatternRowMatchesAModuleLabel) {
  for (const ModuleDef& module : catalogue()) {
    for (const FieldDef& field : module.champs) {
      EXPECT_EQ(labels::pattern_label(field.libelle), std::nullopt)
          << module.id << " " << field.cle;
    }
  }
}

// Pattern rows match regardless of case ("CONTRIBUTION ACCIDENT CAT A") and of straight or curly
// apostrophes, and several phrasings map to one label.
TEST(Wording, PatternRows) {
  const LabelCase cases[] = {
      {"Contribution accident catégorie C", "Cat. C"},
      {"Contribution accident cat. B (par véhicule)", "Cat. B"},
      {"CONTRIBUTION ACCIDENT CAT A", "Cat. A"},
      {"Numéro de téléphone WhatsApp", "N° WhatsApp"},
      {"Téléphone WhatsApp du conducteur", "Tél. WhatsApp"},
      {"Montant attendu", "Montant attendu"},
      {"Montant total attendu", "Montant attendu"},
      {"Montant restant à payer", "Reste à payer"},
      {"Informations complémentaires", "Observations"},
      {"Phrase secrète (6 caractères minimum)", "Phrase secrète"},
      {"Date d'expiration", "Expiration"},
      {"Plaque d’immatriculation", "Immatriculation"},
      {"Statut du dossier", "Statut"},
      {"Statut de l’assurance", "Statut"},
  };
  expect_labels(cases);

  // Near misses such as a trailing "Cx" or a bare "Statut" must not match any row.
  for (const char* other : {"Contribution accident catégorie Cx", "Statut", "Signataires",
                            "Numéro de téléphone du client", "Téléphone / WhatsApp"}) {
    EXPECT_EQ(labels::pattern_label(other), std::nullopt) << other;
  }
  // The currency is named once, whichever way the label came.
  EXPECT_EQ(label_of({.cle = "du", .libelle = "Montant total attendu (F CFA)", .type = "montant"}),
            "Montant attendu (FCFA)");
}

// For these keys the field key, not the libelle, decides the label. Key case is ignored
// (DATE_SIGNALEMENT), and montant fields get the currency appended.
TEST(Wording, Dictionary) {
  struct Case {
    const char* key;
    const char* type;
    const char* label;
  };
  const Case cases[] = {
      {"cout_main_oeuvre", "montant", "Main-d'œuvre (FCFA)"},
      {"contrib_cat_b", "montant", "Cat. B (FCFA)"},
      {"DATE_SIGNALEMENT", "date", "Date signalement"},
      {"kilometrage_depart", "entier", "Km départ"},
      {"telephone_conducteur", "texte", "Tél. WhatsApp"},
      {"etat_technique", "select", "État technique"},
  };
  for (const Case& c : cases) {
    // Every case shares the same long libelle, so only the key and the type can explain the
    // expected label.
    const FieldDef field{
        .cle = c.key, .libelle = "Libellé d'origine très long du champ", .type = c.type};
    EXPECT_EQ(label_of(field), c.label) << c.key;
  }
}

// Word-level rewrites are accepted with or without accents ("Numero", "prevue", "a régler").
// Parentheses holding examples, "auto" or a currency are dropped while "(en jours)" stays, blank
// runs collapse, and the first letter is capitalised.
TEST(Wording, RewriteRules) {
  const LabelCase cases[] = {
      {"Numéro d'ordre", "N° ordre"},
      {"Numéro de la carte", "N° carte"},
      {"Numéro du lot", "N° lot"},
      {"Numéro de téléphone du client", "N° téléphone du client"},
      {"Numero   compteur", "N° compteur"},
      {"Renuméro de série", "Renuméro de série"},  // no word boundary before
      {"Date d'expiration du permis", "Fin permis"},
      {"Date d’expiration de la carte", "Fin carte"},
      {"Date de mise en service", "Date service"},
      {"Date prevue de passage", "Date passage"},
      {"Montant total des frais de", "Total des frais"},
      {"Montant restant a régler", "Reste à régler"},
      {"Quantité totale livrée", "Qté livrée"},
      {"Quantité de sacs", "Qté de sacs"},
      {"Nombre total de participants", "Nb participants"},
      {"Nombre de sacs collectés", "Nb sacs collectés"},
      {"Référence du contrat", "Réf. contrat"},
      {"Reference d'achat", "Réf. achat"},
      {"Adresse actuellement occupée", "Adresse occupée"},
      {"Moyenne indicative/jour ouvre", "Moyenne / jour ouvré"},
      {"Moyenne indicative / jour ouvré", "Moyenne indicative / jour ouvré"},
      // A word ending in "é" has no word boundary before a blank.
      {"Zone concernée", "Zone"},
      {"Voisins concernes", "Voisins"},
      {"Quartier concerné par", "Quartier concerné"},
      {"Dégâts constatés", "Dégâts"},
      {"date enregistrée", "Date"},
      {"Adresse (rue, avenue et numéro)", "Adresse"},
      {"Code (auto)", "Code"},
      {"Poids (ex. 5)", "Poids"},
      {"Délai (en jours)", "Délai (en jours)"},
      {"Budget ( XAF )", "Budget"},
      {"Frais (F CFA) de garde", "Frais de garde"},
      {"quartier   de  résidence", "Quartier de résidence"},
  };
  expect_labels(cases);
}

// Trailing separators, ellipses and dangling short words ("de", "d’", "AUX") are removed, but "à"
// stays. When trimming would leave nothing, the trimmed original is returned, as for "(auto)".
TEST(Wording, TailTrimming) {
  const LabelCase cases[] = {
      {"Adresse de livraison / ", "Adresse de livraison"},
      {"Ville :", "Ville"},
      {"Nom du client...", "Nom du client"},
      {"Nom du client …", "Nom du client"},
      {"Frais de / -", "Frais"},
      {"Contact d’", "Contact"},
      {"Objets prêtés AUX", "Objets prêtés"},
      {"Personnes à", "Personnes à"},  // "à" never goes
      {"De", "De"},
      {"(auto)", "(auto)"},  // nothing left: the trimmed label itself
  };
  expect_labels(cases);
}

// The first pair pins the cut at over 30 characters: 31 characters are cut at the comma, while 30
// are kept whole. Some long labels still survive whole, so length alone does not decide a cut.
TEST(Wording, LongLabelsAreCut) {
  const LabelCase cases[] = {
      {"Matériel prêtés, chaises bâches", "Matériel prêtés"},                // 31 characters
      {"Matériel prêté, chaises bâches", "Matériel prêté, chaises bâches"},  // 30
      {"Frais de transport et de restauration des bénévoles", "Frais de transport"},
      {"Nom et prénom du responsable de la collecte",
       "Nom et prénom du responsable de la collecte"},
      {"Lieu, date et heure de la réunion du bureau",
       "Lieu, date et heure de la réunion du bureau"},
      {"Outillage sorti de, volume évacué & remerciements", "Outillage sorti"},
  };
  expect_labels(cases);
}

// Placeholders add "Saisir " to the lowered short label or give a typed example ("Ex. 25 000",
// "Ex. 10,5", "Ex. 148 200" for this key). A kept parenthesis becomes the capitalised hint;
// otherwise the hint is "Renseigner : " plus the lowered label. An empty libelle yields bare
// prefixes, and a blank one falls back to the key.
TEST(Wording, PlaceholdersAndHints) {
  struct Case {
    FieldDef field;
    const char* placeholder;
    const char* hint;
  };
  const Case cases[] = {
      {text_field("Délai (en jours)"), "Saisir délai (en jours)", "En jours"},
      {text_field("Adresse (rue, avenue et numéro)"), "Saisir adresse", "Rue, avenue et numéro"},
      {text_field("Code (auto)"), "Saisir code", "Renseigner : code"},
      {{.cle = "budget", .libelle = "Budget ( XAF )", .type = "montant"},
       "Ex. 25 000",
       "Chiffres uniquement (espaces auto)"},
      {{.cle = "kilometrage_fin", .libelle = "Compteur", .type = "texte"},
       "Ex. 148 200",
       "Renseigner : compteur"},
      {text_field("Poids", "decimal"), "Ex. 10,5", "Renseigner : poids"},
      {text_field("Solde", "calcule"), "Saisir solde", "Calcul automatique en temps réel"},
      {{.cle = "", .libelle = "", .type = "texte"}, "Saisir ", "Renseigner : "},
      {{.cle = "quartier", .libelle = "  ", .type = "texte"},
       "Saisir quartier",
       "Renseigner : quartier"},
  };
  for (const Case& c : cases) {
    const OptimisedLabel label = optimise_label(c.field, "FCFA");
    EXPECT_EQ(label.placeholder, c.placeholder) << c.field.libelle;
    EXPECT_EQ(label.hint, c.hint) << c.field.libelle;
    // This tooltip rule holds for every case, including the empty and blank libelles.
    EXPECT_EQ(label.tooltip, label.label_complet + " — " + label.hint);
  }
}

// Alone, frais_a shortens to "Total des frais (CDF)". In a list, frais_b would shorten to the same
// text, so both fall back to their own libelle with the currency. "Zone" has no clash and stays
// short.
TEST(Wording, ClashingLabelsFallBackToTheirOwn) {
  const std::vector<FieldDef> fields = {
      {.cle = "frais_a",
       .libelle = "Montant total des frais de",
       .type = "montant",
       .obligatoire = true},
      {.cle = "frais_b", .libelle = "TOTAL des frais (XAF)", .type = "montant"},
      {.cle = "zone", .libelle = "Zone concernée", .type = "texte"},
  };
  const auto alone = optimise_label(fields[0], "CDF");
  ASSERT_EQ(alone.label, "Total des frais (CDF)");

  const auto labels = optimise_labels(fields, "CDF");
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].label, "Montant total des frais (CDF)");
  EXPECT_EQ(labels[1].label, "TOTAL des frais (CDF)");
  EXPECT_EQ(labels[2].label, "Zone");
  // The width is measured on the final label, and the obligatoire flag adds " *" to it.
  EXPECT_EQ(labels[0].largeur_em, label_width_em("Montant total des frais (CDF) *"));
  // The fallback changes only the label; the placeholder stays the one computed for the field
  // alone.
  EXPECT_EQ(labels[0].placeholder, alone.placeholder);
}

// Decodes and re-encodes the string. Every malformed or overlong sequence is decoded as U+FFFD, so
// the round trip matches the input only when the input is well-formed UTF-8.
bool is_valid_utf8(const std::string& s) {
  std::string copy;
  for (std::size_t pos = 0; pos < s.size();) text::append_utf8(copy, text::next_code_point(s, pos));
  return copy == s;
}

// The same input serves as key, libelle and currency. It includes very deep parentheses and a
// 200000-letter run, and every output field must still be valid UTF-8.
TEST(Wording, BadInputNeverBreaks) {
  const std::string huge = std::string(100000, '(') + "FCFA" + std::string(50000, ' ') + ")";
  const std::string inputs[] = {
      "", "\xff\xfe(\xc3", "(", ")", "( )", huge, std::string(200000, 'a') + ", et de"};
  for (const std::string& input : inputs) {
    for (const char* type : {"texte", "montant", "textarea"}) {
      const OptimisedLabel label =
          optimise_label({.cle = input, .libelle = input, .type = type}, input);
      for (const std::string* out :
           {&label.label, &label.label_complet, &label.placeholder, &label.hint, &label.tooltip}) {
        EXPECT_TRUE(is_valid_utf8(*out));
      }
    }
  }
  // An empty field list gives an empty result, not an error.
  EXPECT_TRUE(optimise_labels({}, "FCFA").empty());
}

// Doubles are compared with exact equality, so the estimate must reproduce these literals exactly.
// The cases cover capitals, wide letters, accented capitals, narrow punctuation and mid-width
// letters.
TEST(LabelWidth, Estimate) {
  const std::pair<const char*, double> cases[] = {
      {"", 0},
      {"Statut *", 3.82},
      {"N° parcelle / carte *", 9.56},
      {"Date d'adhésion *", 8.25},
      {"MW@#%", 4.5},
      {"ÉÀŒé", 2.52},
      {"mw", 1.52},
      {"il1!.,;:'’|()[] ", 4.96},
      {"Il", 0.97},  // a capital I counts as a capital
      {"frtj-/", 2.46},
      {"x°?", 1.62},
  };
  for (const auto& [label, em] : cases) EXPECT_EQ(label_width_em(label), em) << label;
}

// The flags follow the short label and the type. A currency suffix counts toward width ("Dû"
// measures as "Dû (FCFA)"). Long select options, a reference list or a textarea give neither flag.
// court makes "Nom" half-width but not objet_code.
TEST(LabelWidth, HalfAndThirdFlags) {
  struct Case {
    FieldDef field;
    bool half;
    bool third;
  };
  const Case cases[] = {
      {{.cle = "qte", .libelle = "Qté", .type = "entier", .obligatoire = true}, true, true},
      {{.cle = "du", .libelle = "Dû", .type = "montant"}, true, true},  // "Dû (FCFA)", 4.77
      {{.cle = "recu", .libelle = "Montant reçu", .type = "montant"}, false, false},
      {{.cle = "jour", .libelle = "Jour", .type = "date"}, true, false},
      {{.cle = "sexe", .libelle = "Sexe", .type = "select", .options = {"F", "M"}}, true, false},
      {{.cle = "pays", .libelle = "Pays", .type = "select", .options = {"Congo"}}, false, false},
      {{.cle = "lot", .libelle = "Lot", .type = "select", .options = {"Vingt-cinq caractères ici"}},
       false,
       false},
      {{.cle = "tel", .libelle = "Tél.", .type = "texte"}, true, false},
      {{.cle = "ville", .libelle = "Ville", .type = "texte", .reference = "villes"}, false, false},
      {{.cle = "nom", .libelle = "Nom", .type = "texte"}, false, false},
      {{.cle = "nom", .libelle = "Nom", .type = "texte", .court = true}, true, false},
      {{.cle = "objet_code", .libelle = "Objet", .type = "texte", .court = true}, false, false},
      {{.cle = "notes", .libelle = "Notes", .type = "textarea"}, false, false},
  };
  for (const Case& c : cases) {
    const OptimisedLabel label = optimise_label(c.field, "FCFA");
    EXPECT_EQ(label.demi_largeur, c.half) << c.field.libelle;
    EXPECT_EQ(label.tiers_largeur, c.third) << c.field.libelle;
  }
}

TEST(LabelWidth, ModuleFieldsThatFitHalfARow) {
  const std::map<std::string, std::set<std::string>> half = {
      {"module1", {"num_parcelle", "date_inscription", "statut"}},
      {"module2", {"date_salubrite", "habitant_mobilises", "statut"}},
      {"module3", {"code_dossier_veille", "date_signalement", "secteur_rue", "statut"}},
      {"module4", {"date_evenement", "statut"}},
      {"module5", {"code_quittance", "date_versement", "statut"}},
  };
  for (const ModuleDef& module : catalogue()) {
    std::set<std::string> fitting;
    for (const OptimisedLabel& label : optimise_labels(module.champs, "FCFA")) {
      if (label.demi_largeur) fitting.insert(label.cle);
      EXPECT_FALSE(label.tiers_largeur) << module.id << " " << label.cle;
    }
    EXPECT_EQ(fitting, half.at(module.id)) << module.id;
  }
}

}  // namespace
}  // namespace solvane::modules
