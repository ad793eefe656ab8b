/*
 * Sizes each form field for two screens. Every field first gets a width profile from ordered rules
 * on its type, lowercased key and label. That profile's weight feeds pack_rows, which groups field
 * indexes into rows of at most four, and row_percentages then turns each row's weights into whole
 * percentages. Separately, per-field phone fits from modules::optimise_labels let phone_widths
 * place fields side by side in halves or thirds. form_layout runs these steps in that order and
 * returns one FieldLayout per input field, in input order.
 */
#include "solvane/workspace/form_layout.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

#include "solvane/modules/wording.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

using modules::FieldDef;

// At most four fields share a wide-window row, in both packing passes.
constexpr std::size_t kMaxRowFields = 4;
// Weight that fills a row. A field at or above it sits alone, and each row's percentages are aimed
// at this total.
constexpr int kFullRow = 100;
// The second packing pass regroups only a lone field weighing 30 or less, which covers Generous
// and lighter profiles.
constexpr int kSmallFieldMaxWeight = 30;
// A lone small field may join the row before it if their combined weight stays within 115. Such a
// row can therefore exceed 100 before its percentages are scaled.
constexpr int kMoveUpMaxWeight = 115;
// Floor for any field's share of a row; it is also respected when trimming an over-full row.
constexpr int kMinPercent = 10;
// Number of passes over a row's fields allowed when taking back surplus points.
constexpr int kOverflowRounds = 4;
// A select whose longest option has more characters than this is Generous.
constexpr std::size_t kLongOptionChars = 24;

// Substrings of the lowercased key that make a field full width, as type "textarea" also does.
constexpr std::string_view kFullWidthKeyParts[] = {
    "observation",     "commentaire",      "remarque",        "notelong",         "noteslong",
    "note_long",       "notes_long",       "descriptionlong", "description_long", "protocole",
    "programmedetail", "programme_detail", "consignes",       "bibliographie"};

// Exact lowercased keys that make a field Compact; a key that only contains one of them does not
// match here.
constexpr std::string_view kCompactKeys[] = {"age",
                                             "coefficient",
                                             "coef",
                                             "credit",
                                             "credits",
                                             "credit_ects",
                                             "credits_ects",
                                             "credit_valides",
                                             "credits_valides",
                                             "seuil",
                                             "seuil_alerte",
                                             "seuil_mini",
                                             "quantite",
                                             "quantite_stock",
                                             "qte",
                                             "effectif",
                                             "effectif_presents",
                                             "nouveaux_visiteurs",
                                             "taille_foyer",
                                             "duree",
                                             "duree_jours",
                                             "duree_minutes",
                                             "heures",
                                             "heures_prevues",
                                             "temps_compose",
                                             "note",
                                             "note_obtenue",
                                             "note_visee",
                                             "taux",
                                             "pourcent",
                                             "pourcentage",
                                             "rang",
                                             "etage",
                                             "places",
                                             "chambres",
                                             "pax",
                                             "score",
                                             "code_postal",
                                             "cp"};

constexpr std::string_view kCountKeyPrefixes[] = {"nb_", "nombre_"};

// Key parts of whole numbers that are measures or money, not small counts.
constexpr std::string_view kMeasureKeyParts[] = {
    "kilometr", "compteur", "annee", "surface", "superficie", "montant", "prix",  "cout", "valeur",
    "budget",   "solde",    "reste", "verse",   "attendu",    "salaire", "loyer", "taxe"};

// Matched as whole leading key segments by is_reference_key, so "code" and "code_x" match but
// "codex" does not.
constexpr std::string_view kReferenceKeyPrefixes[] = {"code",   "ref", "reference",
                                                      "numero", "num", "matricule"};

// Key substrings giving Extended, checked only after the compact, moderate-by-type, reference and
// select rules.
constexpr std::string_view kExtendedKeyParts[] = {
    "nom_complet",    "nom_prenom",  "client_nom",   "patient_nom",   "conducteur_nom",
    "nom_patient",    "nom_client",  "nom_fidele",   "nom_organisme", "nom_structure",
    "signataire_nom", "chauffeur",   "beneficiaire", "employe",       "salarie",
    "fidele",         "responsable", "prescripteur", "enseignant",    "designation",
    "intitule",       "libelle",     "motif",        "sujet",         "theme",
    "objet",          "formation",   "matiere",      "medicament",    "article",
    "prestation",     "evenement",   "email",        "courriel"};

// Key substrings giving Generous; for selects they also decide Generous over Moderate.
constexpr std::string_view kPlaceKeyParts[] = {"adresse",     "rue",
                                               "avenue",      "boulevard",
                                               "voie",        "lieu",
                                               "emplacement", "etablissement",
                                               "universite",  "centre",
                                               "organisme",   "prestataire",
                                               "fournisseur", "grossiste",
                                               "bailleur",    "compagnie",
                                               "hotel",       "destination",
                                               "consulat",    "departement",
                                               "ministere",   "classe_therapeutique",
                                               "categorie",   "rubrique",
                                               "poste",       "volet",
                                               "bloc",        "service",
                                               "guichet",     "chapitre",
                                               "procedure",   "itineraire",
                                               "trajet",      "bien",
                                               "logement",    "immeuble",
                                               "fonction",    "mutuelle",
                                               "entite"};

// Key substrings giving Moderate when no earlier rule matched. Short parts such as "tel" or "lot"
// match anywhere in the key, and "code" here still catches keys like "codex" that is_reference_key
// rejects.
constexpr std::string_view kModerateKeyParts[] = {
    "ville", "commune",     "localite",  "quartier",  "cellule",
    "pays",  "zone",        "telephone", "tel",       "whatsapp",
    "date",  "statut",      "etat",      "mode_",     "sens",
    "type_", "session",     "serie",     "niveau",    "salle",
    "amphi", "rayon",       "creneau",   "plaque",    "immatriculation",
    "lot",   "code",        "ref",       "reference", "numero",
    "num",   "matricule",   "civilite",  "sexe",      "genre",
    "pin",   "identifiant", "kilometr",  "surface",   "superficie"};

// Label words matched whole through contains_word, after the label is lowercased and its blanks
// collapsed.
constexpr std::string_view kModerateLabelWords[] = {"ville", "commune", "localite", "téléphone",
                                                    "telephone"};

// Substring test: true if any entry of parts occurs anywhere in s.
bool contains_any(std::string_view s, auto const& parts) {
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](std::string_view p) { return s.find(p) != std::string_view::npos; });
}

// ASCII only, so the bytes of accented letters in UTF-8 text count as word boundaries.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `word` stands in `s` between word boundaries (ASCII word characters).
bool contains_word(std::string_view s, std::string_view word) {
  // Every occurrence is tried, so in "page, age" the second "age" is found after the first fails
  // its left boundary.
  for (std::size_t pos = s.find(word); pos != std::string_view::npos; pos = s.find(word, pos + 1)) {
    const std::size_t end = pos + word.size();
    if ((pos == 0 || !is_word_char(s[pos - 1])) && (end == s.size() || !is_word_char(s[end]))) {
      return true;
    }
  }
  return false;
}

bool is_one_of(std::string_view s, auto const& values) {
  return std::find(std::begin(values), std::end(values), s) != std::end(values);
}

// "nb_" or "nombre_" followed by at least one letter, digit or underscore only.
bool is_count_key(std::string_view key) {
  for (std::string_view prefix : kCountKeyPrefixes) {
    if (!key.starts_with(prefix) || key.size() == prefix.size()) continue;
    const std::string_view rest = key.substr(prefix.size());
    // The rest must be ASCII word characters only, so a hyphen or an accented letter after the
    // prefix makes the key not a count key.
    if (std::all_of(rest.begin(), rest.end(), is_word_char)) return true;
  }
  return false;
}

// "code", "code_..." but not "codex".
bool is_reference_key(std::string_view key) {
  return std::any_of(
      std::begin(kReferenceKeyPrefixes), std::end(kReferenceKeyPrefixes), [&](std::string_view p) {
        return key.starts_with(p) && (key.size() == p.size() || key[p.size()] == '_');
      });
}

// Longest option length as measured by text::length; 0 for a field with no options.
std::size_t longest_option(const FieldDef& field) {
  std::size_t longest = 0;
  for (const std::string& option : field.options) longest = std::max(longest, text::length(option));
  return longest;
}

int sum(const std::vector<int>& weights, const std::vector<std::size_t>& row) {
  int total = 0;
  for (std::size_t i : row) total += weights[i];
  return total;
}

bool keys_all(const std::vector<std::string>& keys, auto predicate) {
  return std::all_of(keys.begin(), keys.end(), predicate);
}

// Three fields that belong together (three percentages, three shares, three
// categories, three of a kind) share a phone row.
bool related_trio(const FieldDef& a, const FieldDef& b, const FieldDef& c) {
  // Keys are lowercased before the tests below. The tests run in order and the first true one
  // wins.
  const std::vector<std::string> keys = {text::to_lower(a.cle), text::to_lower(b.cle),
                                         text::to_lower(c.cle)};
  if (keys_all(keys, [](const std::string& k) {
        return k.find("pct") != std::string::npos || k.find("pourcent") != std::string::npos;
      })) {
    return true;
  }
  if (keys_all(keys, [](const std::string& k) { return k.starts_with("part_"); })) return true;
  // Joining the keys lets one search cover all three; a single key containing "cat_a", "cat_b" or
  // "cat_c" is enough.
  const std::string joined = keys[0] + "," + keys[1] + "," + keys[2];
  if (contains_any(joined, std::initializer_list<std::string_view>{"cat_a", "cat_b", "cat_c"})) {
    return true;
  }
  // Otherwise, three fields of the same type also count as related, whatever their keys.
  return a.type == b.type && b.type == c.type;
}

}  // namespace

// Moderate, and any value the switch does not name, falls through to "modere".
std::string_view profile_name(WidthProfile profile) {
  switch (profile) {
    case WidthProfile::FullWidth:
      return "pleine_largeur";
    case WidthProfile::Extended:
      return "etendu";
    case WidthProfile::Generous:
      return "genereux";
    case WidthProfile::Compact:
      return "compact";
    case WidthProfile::Moderate:
      break;
  }
  return "modere";
}

// Weights are in row units: 100 fills a row alone, then 40 and 30, then 20 for Moderate and any
// unnamed value, and 10 for Compact.
int profile_weight(WidthProfile profile) {
  switch (profile) {
    case WidthProfile::FullWidth:
      return 100;
    case WidthProfile::Extended:
      return 40;
    case WidthProfile::Generous:
      return 30;
    case WidthProfile::Compact:
      return 10;
    case WidthProfile::Moderate:
      break;
  }
  return 20;
}

// Rules are tried top down and the first match wins, so their order settles overlaps: a textarea
// is full width even with a compact key.
WidthProfile width_profile(const FieldDef& field) {
  const std::string key = text::to_lower(field.cle);
  const std::string label = text::collapse_blanks(text::to_lower(field.libelle));
  const std::string_view type = field.type;

  if (type == "textarea" || contains_any(key, kFullWidthKeyParts)) return WidthProfile::FullWidth;
  // The label test matches "age" as a whole word, so "Age du capitaine" gives Compact while "Âge
  // du capitaine" does not.
  if (is_one_of(key, kCompactKeys) || is_count_key(key) || contains_word(label, "age")) {
    return WidthProfile::Compact;
  }
  // Plain numbers are Compact unless the key names a measure or an amount. For example,
  // "surface_m2" of type "entier" falls through to Moderate by its key.
  if ((type == "entier" || type == "decimal") && !contains_any(key, kMeasureKeyParts)) {
    return WidthProfile::Compact;
  }
  if (type == "date" || type == "montant" || type == "calcule" || type == "statut" ||
      type == "booleen") {
    return WidthProfile::Moderate;
  }
  // Reference-like keys and the "reference" type are checked before the select rule, so a select
  // keyed "code_..." is Moderate.
  if (is_reference_key(key) || type == "reference") return WidthProfile::Moderate;
  // A select is settled here: an option longer than 24 characters, or a place part in its key,
  // gives Generous, otherwise Moderate. Later key rules therefore never apply to selects.
  if (type == "select") {
    return longest_option(field) > kLongOptionChars || contains_any(key, kPlaceKeyParts)
               ? WidthProfile::Generous
               : WidthProfile::Moderate;
  }
  // collapse_blanks on the label lets "Nom  complet", with a double space, match.
  if (contains_any(key, kExtendedKeyParts) || contains_word(label, "nom complet")) {
    return WidthProfile::Extended;
  }
  if (contains_any(key, kPlaceKeyParts) || contains_word(label, "adresse")) {
    return WidthProfile::Generous;
  }
  if (contains_any(key, kModerateKeyParts) ||
      std::any_of(std::begin(kModerateLabelWords), std::end(kModerateLabelWords),
                  [&](std::string_view w) { return contains_word(label, w); })) {
    return WidthProfile::Moderate;
  }
  // A field marked court that matched no key rule is Moderate; anything left after that is
  // Generous.
  if (field.court) return WidthProfile::Moderate;
  return WidthProfile::Generous;
}

// Runs a greedy first pass, then a regrouping pass. It returns rows of field indexes in input
// order, with every index in exactly one row; empty weights give no rows.
std::vector<std::vector<std::size_t>> pack_rows(const std::vector<int>& weights) {
  std::vector<std::vector<std::size_t>> rows;
  std::vector<std::size_t> current;
  // Pushes current only if it is non-empty, then clears it so it can be reused after the move.
  auto close = [&] {
    if (!current.empty()) rows.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // A full-width field closes the open row and gets a row of its own, so nothing shares a row
    // with it.
    if (weights[i] >= kFullRow) {
      close();
      current.push_back(i);
      close();
      continue;
    }
    // For weights {40,40,30}, 80+30 exceeds 100, so the 30 opens a second row; the pass below then
    // moves it up.
    if (!current.empty() &&
        (sum(weights, current) + weights[i] > kFullRow || current.size() >= kMaxRowFields)) {
      close();
    }
    current.push_back(i);
  }
  close();

  // A small field left alone on its row joins the row before, or takes that
  // row's last field with it.
  for (std::size_t r = 1; r < rows.size();) {
    std::vector<std::size_t>& row = rows[r];
    std::vector<std::size_t>& before = rows[r - 1];
    // A lone row made of a field weighing up to 30 is regrouped, unless the row before it holds a
    // full-width field.
    if (row.size() == 1 && weights[row[0]] <= kSmallFieldMaxWeight &&
        weights[before.front()] < kFullRow) {
      // Move up: with {40,40,30} the previous row sums to 80, and 80+30=110 is within 115, so the
      // lone field joins it and its row is erased.
      if (before.size() < kMaxRowFields &&
          sum(weights, before) + weights[row[0]] <= kMoveUpMaxWeight) {
        before.push_back(row[0]);
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
        // r is not advanced, because the erase shifted the next row into position r.
        continue;
      }
      // Move down: with {30,30,30,30} the first pass gives {0,1,2},{3}, and 90+30=120 is over 115.
      // The previous row's last field therefore moves to the front of the lone row, giving
      // {0,1},{2,3}. A previous row of one field is left as is.
      if (before.size() >= 2) {
        row.insert(row.begin(), before.back());
        before.pop_back();
      }
    }
    ++r;
  }
  return rows;
}

// Turns one row's weights into whole percentages in the same order, aimed at a total of 100, with
// no scaled share below 10.
std::vector<int> row_percentages(const std::vector<int>& weights) {
  const std::size_t n = weights.size();
  if (n == 0) return {};
  // A single field takes the whole row, whatever its weight.
  if (n == 1) return {kFullRow};
  const int total_weight = std::accumulate(weights.begin(), weights.end(), 0);
  if (total_weight == kFullRow) return weights;
  // Even split for a non-positive total; kFullRow / n truncates, so three fields get 33 each.
  if (total_weight <= 0) {
    std::vector<int> even(n, kFullRow / static_cast<int>(n));
    return even;
  }

  // Whole arithmetic: the fractional parts compare by their remainders.
  std::vector<int> percent(n);
  std::vector<int> remainder(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Truncated share with a floor of 10. For example, weights {30,20,10} sum to 60 and give 50,
    // 33 and 16.
    percent[i] = std::max(kMinPercent, weights[i] * kFullRow / total_weight);
    // The remainder of the same division ranks the dropped fractions: 0, 20 and 40 for {30,20,10}.
    remainder[i] = weights[i] * kFullRow % total_weight;
  }
  int total = std::accumulate(percent.begin(), percent.end(), 0);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);

  // Shortfall: points go one each to the largest remainders, with ties going to the heavier field
  // and then, since the sort is stable, to the earlier one. {30,20,10} lacks one point, which goes
  // to the 16, giving 50, 33, 17.
  if (total < kFullRow) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (remainder[a] != remainder[b]) return remainder[a] > remainder[b];
      return weights[a] > weights[b];
    });
    for (std::size_t k = 0; total < kFullRow; ++k, ++total) ++percent[order[k % n]];
  } else if (total > kFullRow) {
    // Surplus: points are taken from the largest shares first, and a share already at 10 is passed
    // over.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return percent[a] > percent[b]; });
    // The loop stops after four passes over the row, so the total can stay above 100.
    // {10,10,10,100} starts at 10, 10, 10, 76 (total 106); each pass takes one point from the 76
    // only, ending at 72.
    for (std::size_t k = 0; total > kFullRow && k < kOverflowRounds * n; ++k) {
      int& p = percent[order[k % n]];
      if (p > kMinPercent) {
        --p;
        --total;
      }
    }
  }
  return percent;
}

// Full, and any value the switch does not name, gives "full".
std::string_view phone_width_name(PhoneWidth width) {
  switch (width) {
    case PhoneWidth::Half:
      return "half";
    case PhoneWidth::Third:
      return "third";
    case PhoneWidth::Full:
      break;
  }
  return "full";
}

// Walks the fields once, setting related trios to thirds and pairing consecutive half-fitting
// fields. The result has one entry per field, and fields beyond the fits list stay Full.
std::vector<PhoneWidth> phone_widths(const std::vector<FieldDef>& fields,
                                     const std::vector<PhoneFit>& fits) {
  const std::size_t n = std::min(fields.size(), fits.size());
  std::vector<PhoneWidth> widths(fields.size(), PhoneWidth::Full);
  // Index of a half-fitting field still waiting for a partner.
  std::optional<std::size_t> waiting;
  for (std::size_t i = 0; i < n; ++i) {
    // A trio needs no field waiting, three consecutive third-fitting fields, and related_trio.
    // When a field is waiting, third-fitting fields are paired as halves instead.
    if (!waiting && i + 2 < n && fits[i].third && fits[i + 1].third && fits[i + 2].third &&
        related_trio(fields[i], fields[i + 1], fields[i + 2])) {
      widths[i] = widths[i + 1] = widths[i + 2] = PhoneWidth::Third;
      // Skips the two partners; the loop's increment then moves past the third.
      i += 2;
      continue;
    }
    // Half-fitting fields pair up in order, so three in a row give Half, Half, and Full for the
    // last.
    if (fits[i].half) {
      if (waiting) {
        widths[*waiting] = widths[i] = PhoneWidth::Half;
        waiting.reset();
      } else {
        waiting = i;
      }
    } else {
      waiting.reset();  // the waiting field, if any, keeps the full width
    }
  }
  return widths;
}

// Works out profiles and weights first, then rows and percentages, then phone widths. Each output
// entry keeps its input position, and currency is used only by optimise_labels.
std::vector<FieldLayout> form_layout(const std::vector<FieldDef>& fields,
                                     std::string_view currency) {
  std::vector<FieldLayout> out(fields.size());
  std::vector<int> weights(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out[i].key = fields[i].cle;
    out[i].profile = width_profile(fields[i]);
    out[i].weight = weights[i] = profile_weight(out[i].profile);
  }
  // Rows are numbered from 0 in packing order, and that number becomes each field's row.
  const auto rows = pack_rows(weights);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<int> row_weights;
    for (std::size_t i : rows[r]) row_weights.push_back(weights[i]);
    // Each row's percentages are computed from that row's weights alone.
    const std::vector<int> percent = row_percentages(row_weights);
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      out[rows[r][k]].row = static_cast<int>(r);
      out[rows[r][k]].percent = percent[k];
    }
  }

  std::vector<PhoneFit> fits;
  // One PhoneFit per optimised label, with its half and third flags taken from demi_largeur and
  // tiers_largeur.
  for (const modules::OptimisedLabel& l : modules::optimise_labels(fields, currency)) {
    fits.push_back(PhoneFit{l.demi_largeur, l.tiers_largeur});
  }
  const std::vector<PhoneWidth> widths = phone_widths(fields, fits);
  for (std::size_t i = 0; i < fields.size(); ++i) out[i].phone = widths[i];
  return out;
}

}  // namespace solvane::workspace
