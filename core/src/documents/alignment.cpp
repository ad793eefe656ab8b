/*
 * Chooses how a table cell is aligned and padded. default_alignment guesses the horizontal
 * alignment from a field's key and type. resolve_layout starts from that guess, Middle and the
 * table's density, then lays any column setting and then any cell setting over it. apply_choice
 * records an editor choice into the preferences, and settings_count reports how many overrides are
 * stored.
 */
#include "solvane/documents/alignment.hpp"

#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

// Key fragments of a computed field that make it a figure.
constexpr std::string_view kComputedNumberFragments[] = {
    "total",   "reste", "valeur", "montant", "cout",     "recette", "solde",
    "net",     "brut",  "prix",   "part",    "ecart",    "arriere", "avance",
    "moyenne", "note",  "taux",   "qte",     "quantite", "nb",      "nombre"};

// Key fragments of any other field that make it a figure.
constexpr std::string_view kNumberFragments[] = {
    "montant", "prix",  "total",   "reste",   "solde",     "tarif", "cout",     "recette",
    "salaire", "frais", "ecolage", "acompte", "versement", "qte",   "quantite", "moyenne"};

// Key beginnings of reference columns.
constexpr std::string_view kCodePrefixes[] = {
    "code",    "ref",        "reference", "numero", "num", "matricule", "immatriculation",
    "prefixe", "identifiant"};

constexpr std::string_view kCentredFragments[] = {"date", "statut", "etat"};

// Matches a fragment anywhere in the text, not only as a whole word, so "net" also matches inside
// a longer key.
bool contains_any(std::string_view s, const auto& fragments) {
  for (std::string_view f : fragments) {
    if (s.find(f) != std::string_view::npos) return true;
  }
  return false;
}

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True for "id" alone or followed by a non-word character. So "id" and "id-x" count, while
// "identite" and "id_menage" do not, since the underscore is a word character.
bool starts_with_word_id(std::string_view key) {
  return key.starts_with("id") && (key.size() == 2 || !is_word_char(key[2]));
}

// Only the members the choice sets are overwritten; the others keep their stored value, so
// successive choices on one column add up.
void merge(CellSetting& into, const CellSetting& choice) {
  if (choice.h) into.h = choice.h;
  if (choice.v) into.v = choice.v;
  if (choice.pad) into.pad = choice.pad;
}

const CellSetting* find(const std::map<std::string, CellSetting, std::less<>>& settings,
                        std::string_view key) {
  const auto it = settings.find(key);
  return it == settings.end() ? nullptr : &it->second;
}

}  // namespace

// Cell keys join row and field with "::", so row r1 and field chef_menage give "r1::chef_menage".
std::string cell_key(std::string_view row_id, std::string_view field_key) {
  std::string key;
  key.reserve(row_id.size() + 2 + field_key.size());
  key.append(row_id).append("::").append(field_key);
  return key;
}

// Both inputs are lowercased, then tests run in a fixed order and the first match wins: figure
// types, figure fragments (the computed list for calcule fields), date or status types, reference
// prefixes, the word id, centred fragments, and finally Left. Because figure fragments come before
// the date type, "date_versement" of type date is aligned Right.
HAlign default_alignment(std::string_view field_key, std::string_view field_type) {
  const std::string key = text::to_lower(field_key);
  const std::string type = text::to_lower(field_type);
  if (type == "montant" || type == "entier") return HAlign::Right;
  if (type == "calcule" ? contains_any(key, kComputedNumberFragments)
                        : contains_any(key, kNumberFragments)) {
    return HAlign::Right;
  }
  if (type == "date" || type == "statut") return HAlign::Center;
  for (std::string_view prefix : kCodePrefixes) {
    if (key.starts_with(prefix)) return HAlign::Center;
  }
  if (starts_with_word_id(key) || contains_any(key, kCentredFragments)) return HAlign::Center;
  return HAlign::Left;
}

CellLayout resolve_layout(const AlignmentPreferences& prefs, std::string_view row_id,
                          std::string_view field_key, std::string_view field_type) {
  const CellSetting* cell = find(prefs.cellules, cell_key(row_id, field_key));
  const CellSetting* column = find(prefs.colonnes, field_key);
  CellLayout layout{.h = default_alignment(field_key, field_type),
                    .v = VAlign::Middle,
                    .pad = prefs.densite_globale};
  for (const CellSetting* s : {column, cell}) {  // the cell comes last and wins
    if (s == nullptr) continue;
    if (s->h) layout.h = *s->h;
    if (s->v) layout.v = *s->v;
    if (s->pad) layout.pad = *s->pad;
  }
  return layout;
}

std::size_t settings_count(const AlignmentPreferences& prefs) {
  // The density adds one setting only when it differs from Normal.
  return prefs.cellules.size() + prefs.colonnes.size() +
         (prefs.densite_globale == Density::Normal ? 0 : 1);
}

AlignmentPreferences apply_choice(AlignmentPreferences prefs,
                                  const std::optional<AlignmentTarget>& target,
                                  AlignmentScope scope, const CellSetting& choice) {
  if (!target) {
    if (choice.pad) prefs.densite_globale = *choice.pad;
    return prefs;
  }
  // Without this check, the map lookups below would insert an empty setting that settings_count
  // would then count.
  if (choice.empty()) return prefs;
  if (scope == AlignmentScope::Colonne) {
    merge(prefs.colonnes[target->field_key], choice);
  } else {
    merge(prefs.cellules[cell_key(target->row_id, target->field_key)], choice);
  }
  return prefs;
}

}  // namespace solvane::documents
