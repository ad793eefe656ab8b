/*
 * Builds the list screens of module records: short column headers, short status words with badge
 * colours, a label per record, the phone column choice, the count line, key figure cards, phone
 * totals and rows of cells. list_view drives the rest: it takes the count line, cards and totals
 * from list_summary, picks columns with phone_columns on phone or the first module columns on
 * desktop, classifies each column once and then fills each row. Header and status shortening match
 * lower-cased code points against ordered rule tables where the first hit wins; badge colours use
 * a separate byte substring table. list_view_fields and list_summary_fields list the record keys
 * and key prefixes a view or a summary reads.
 */
#include "solvane/workspace/list_rules.hpp"

#include <algorithm>
#include <cmath>

#include "solvane/modules/amounts.hpp"
#include "solvane/text.hpp"

namespace solvane::workspace {
namespace {

using modules::FieldDef;

// Text of at most this many code points, as counted by text::length, is shown whole; longer text
// falls back to its first word.
constexpr std::size_t kShortMaxChars = 12;
// A first word shorter than this is too short to stand for a header, so the whole label is kept.
constexpr std::size_t kHeaderWordMinChars = 3;
constexpr std::size_t kStatusWordMinChars = 4;
// Statuses are option words; a pasted novel in a status cell is only
// searched this far for the known words.
constexpr std::size_t kMaxMatchedChars = 256;
// The desktop table shows at most the first six module columns, with their full labels.
constexpr std::size_t kDesktopColumns = 6;
// Slots for the first column and the other non-status columns; the status column is added after
// them, so a phone list shows at most three columns in both cases.
constexpr std::size_t kPhoneSlotsWithStatus = 2;
constexpr std::size_t kPhoneSlotsWithoutStatus = 3;
// Used only when the module names no columns: its first three fields.
constexpr std::size_t kFallbackColumns = 3;
constexpr std::string_view kEmptyStatus = "—";

// Prefixes that the label must begin with ('|' separated) and an optional
// part it may contain anywhere.
struct HeaderRule {
  std::u32string_view prefixes;
  std::u32string_view infix;
  std::string_view header;
};

// Order decides ties: "Montant attendu" meets the "attendu" rule before the plain "montant" rule.
// Only the "reste à verser" rule has an infix; an empty infix never matches because contains_any
// refuses empty parts.
constexpr HeaderRule kHeaderRules[] = {
    {U"statut", U"", "Statut"},
    {U"immatriculation", U"", "Véhicule"},
    {U"numéro|n°|référence|réf.", U"", "Réf."},
    {U"catégorie", U"", "Cat."},
    {U"conducteur", U"", "Conducteur"},
    {U"date", U"", "Date"},
    {U"montant réellement versé|versé", U"", "Versé"},
    {U"montant attendu|attendu", U"", "Attendu"},
    {U"reste à verser", U"arriér", "Arriéré"},
    {U"solde", U"", "Solde"},
    {U"coût total|coût", U"", "Coût"},
    {U"montant|total", U"", "Montant"},
    {U"prix|valeur", U"", "Prix"},
};

// Parts the status must contain ('|' separated); the first rule wins.
struct StatusRule {
  std::u32string_view parts;
  std::string_view status;
};

// Order decides ties because parts are searched anywhere: "versée" comes before "versé", which
// would also match it, and "Versé partiel" gives "Partiel" since that rule comes first.
constexpr StatusRule kStatusRules[] = {
    {U"conforme|en règle", "Conforme"},
    {U"acquisition", "Acquisition"},
    {U"partiel", "Partiel"},
    {U"réparation|garage|immobilis|maintenance", "Réparation"},
    {U"déclaré|signalé", "Déclaré"},
    {U"versée|contribution vers", "Versée"},
    {U"versé|encaissé|soldé", "Versé"},
    {U"clos|clôturé|archivé|résolu|terminé", "Clos"},
    {U"en service|actif|active|exploitation", "Actif"},
    {U"attente|à valider|à prévoir", "En attente"},
    {U"en cours|suivi", "En cours"},
    {U"retard|impayé|arriéré|échu", "Retard"},
    {U"annulé|rejeté|suspendu|résilié", "Annulé"},
    {U"payé|réglé", "Payé"},
    {U"validé|confirmé|approuvé", "Validé"},
};

// Badge colours are decided by plain substrings of the lower-cased status,
// accents included, in this order.
struct ColourRule {
  std::string_view parts;  // '|' separated
  BadgeColour colour;
};

// No accent folding happens here, so both accented and plain stems are listed. Green is tried
// first, so "versé partiel" turns green through "vers" before "partiel" is tested; a status
// matching nothing is blue.
constexpr ColourRule kColourRules[] = {
    {"pay|valid|term|actif|service|confirm|conform|vers", BadgeColour::Green},
    {"attent|cours|bas|planif|garage|répar|repar|partiel|acquis|déclar|declar|suivi",
     BadgeColour::Orange},
    {"annul|rejet|retard|suspend|impay", BadgeColour::Red},
    {"archiv|clos|clôtur", BadgeColour::Grey},
};

// Tried in this order by record_label; the first key holding non-blank text gives the label.
constexpr std::string_view kLabelKeys[] = {"numero_evenement",
                                           "numero_contrat",
                                           "reference_versement",
                                           "reference_dossier",
                                           "immatriculation",
                                           "nom_complet",
                                           "designation",
                                           "libelle",
                                           "numero_dossier",
                                           "code_client",
                                           "code_produit",
                                           "reference_article",
                                           "numero"};

constexpr std::string_view kLabelKeyPrefixes[] = {"numero", "reference", "code"};

// ASCII whitespace plus U+00A0 and U+202F, the no-break and narrow no-break spaces.
bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' ||
         c == 0xA0 || c == 0x202F;
}

// Lower-cases the whole text, then decodes it into code points, stopping after max_chars so only
// the start of a long text is matched.
std::u32string lower_code_points(std::string_view s, std::size_t max_chars) {
  const std::string lower = text::to_lower(s);
  std::u32string out;
  for (std::size_t pos = 0; pos < lower.size() && out.size() < max_chars;) {
    out.push_back(text::next_code_point(lower, pos));
  }
  return out;
}

// An accented letter of a pattern also matches its plain letter.
bool letter_matches(char32_t pattern, char32_t c) {
  if (pattern == c) return true;
  switch (pattern) {
    case U'é':
    case U'è':
      return c == U'e';
    case U'à':
      return c == U'a';
    case U'ô':
      return c == U'o';
    case U'û':
      return c == U'u';
    default:
      return false;
  }
}

// Whether `pattern` matches `s` at `pos`; a space stands for one or more blanks.
bool matches_at(std::u32string_view s, std::size_t pos, std::u32string_view pattern) {
  for (const char32_t p : pattern) {
    if (p == U' ') {
      if (pos >= s.size() || !is_blank(s[pos])) return false;
      while (pos < s.size() && is_blank(s[pos])) ++pos;
      continue;
    }
    if (pos >= s.size() || !letter_matches(p, s[pos])) return false;
    ++pos;
  }
  return true;
}

// Tries each '|' separated alternative in order; the last one runs to the end because substr with
// npos takes the rest. An empty list yields false.
template <typename F>
bool any_alternative(std::u32string_view alternatives, F matches) {
  while (!alternatives.empty()) {
    const std::size_t bar = alternatives.find(U'|');
    if (matches(alternatives.substr(0, bar))) return true;
    if (bar == std::u32string_view::npos) break;
    alternatives.remove_prefix(bar + 1);
  }
  return false;
}

bool begins_with_any(std::u32string_view s, std::u32string_view prefixes) {
  return any_alternative(prefixes, [&](std::u32string_view p) { return matches_at(s, 0, p); });
}

bool contains_any(std::u32string_view s, std::u32string_view parts) {
  return any_alternative(parts, [&](std::u32string_view p) {
    // Without this check an empty part would match at position zero; it is what makes an empty
    // infix harmless in kHeaderRules.
    if (p.empty()) return false;
    for (std::size_t pos = 0; pos < s.size(); ++pos) {
      if (matches_at(s, pos, p)) return true;
    }
    return false;
  });
}

// The label without its parenthesised parts, trimmed.
std::string without_parentheses(std::string_view label) {
  std::string out;
  std::size_t pos = 0;
  while (pos < label.size()) {
    const std::size_t open = label.find('(', pos);
    const std::size_t close = open == std::string_view::npos ? open : label.find(')', open + 1);
    if (close == std::string_view::npos) {
      out.append(label.substr(pos));
      break;
    }
    out.append(label.substr(pos, open - pos));
    pos = close + 1;
  }
  return std::string(text::trim(out));
}

// The text up to the first of `separators`.
std::string_view first_word(std::string_view s, std::u32string_view separators) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    const char32_t c = text::next_code_point(s, pos);
    if (separators.find(c) != std::u32string_view::npos || (separators.empty() && is_blank(c))) {
      return s.substr(0, start);
    }
  }
  return s;
}

// The text itself when short, else its first word when that has a useful
// length, else the whole text.
std::string shortened(std::string_view s, std::u32string_view separators,
                      std::size_t min_word_chars) {
  if (text::length(s) <= kShortMaxChars) return std::string(s);
  const std::string_view word = first_word(s, separators);
  const std::size_t n = text::length(word);
  return n >= min_word_chars && n <= kShortMaxChars ? std::string(word) : std::string(s);
}

// Only a boolean true marks an example; text or numbers in that key do not.
bool is_example(const Record& r) {
  const Value& v = r.get("est_exemple");
  return v.is_bool() && v.as_bool();
}

// Trimmed, so a value holding only spaces counts as empty for record_label.
std::string non_blank_text(const Value& v) {
  if (v.is_null()) return {};
  return std::string(text::trim(value_as_text(v)));
}

// A key with no field definition is aligned left.
Alignment column_alignment(const FieldDef* field) {
  if (field == nullptr) return Alignment::Left;
  if (modules::is_amount_field(field->cle, field->type) || field->type == "entier" ||
      field->type == "decimal") {
    return Alignment::Right;
  }
  if (field->type == "statut" || field->type == "date") return Alignment::Centre;
  return Alignment::Left;
}

const FieldDef* find_field(const std::vector<FieldDef>& fields, std::string_view key) {
  for (const FieldDef& f : fields) {
    if (f.cle == key) return &f;
  }
  return nullptr;
}

bool is_status(const FieldDef* f) { return f != nullptr && f->type == "statut"; }

bool is_amount(const FieldDef* f) {
  return f != nullptr && modules::is_amount_field(f->cle, f->type);
}

// Sums are shown rounded to cents before the amount format rounds them.
double round_to_cents(double v) { return std::round(v * 100.0) / 100.0; }

std::string plain_number(double v) { return value_as_text(Value(v)); }

}  // namespace

// A status field is always headed "Statut", whatever its label. Other labels lose their
// parenthesised parts first, so "Montant attendu (FCFA)" is matched as "montant attendu" and gives
// "Attendu"; a label no rule knows is shortened at its first blank.
std::string short_header(const FieldDef& field) {
  const std::string label = without_parentheses(field.libelle);
  if (field.type == "statut") return "Statut";
  const std::u32string lower = lower_code_points(label, kMaxMatchedChars);
  for (const HeaderRule& rule : kHeaderRules) {
    if (begins_with_any(lower, rule.prefixes) || contains_any(lower, rule.infix)) {
      return std::string(rule.header);
    }
  }
  return shortened(label, U"", kHeaderWordMinChars);
}

// Blank text shows the dash. The fallback also splits at hyphens and slashes, so "Transféré vers
// agence", which no rule knows and which has 21 code points, shows its 9-letter first word
// "Transféré".
std::string short_status(std::string_view status) {
  const std::string_view trimmed = text::trim(status);
  if (trimmed.empty()) return std::string(kEmptyStatus);
  const std::u32string lower = lower_code_points(trimmed, kMaxMatchedChars);
  for (const StatusRule& rule : kStatusRules) {
    if (contains_any(lower, rule.parts)) return std::string(rule.status);
  }
  return shortened(trimmed, U" \t\u00A0\u202F-/", kStatusWordMinChars);
}

// Unlike short_status, the whole text is lower-cased with no trimming or length limit and matched
// as plain bytes.
BadgeColour badge_colour(std::string_view status) {
  const std::string lower = text::to_lower(status);
  for (const ColourRule& rule : kColourRules) {
    std::string_view parts = rule.parts;
    while (!parts.empty()) {
      const std::size_t bar = parts.find('|');
      if (lower.find(parts.substr(0, bar)) != std::string::npos) return rule.colour;
      if (bar == std::string_view::npos) break;
      parts.remove_prefix(bar + 1);
    }
  }
  return BadgeColour::Blue;
}

// Blue and any value outside the listed enumerators reach the return after the switch.
std::string_view badge_colour_name(BadgeColour colour) {
  switch (colour) {
    case BadgeColour::Green:
      return "vert";
    case BadgeColour::Orange:
      return "orange";
    case BadgeColour::Red:
      return "rouge";
    case BadgeColour::Grey:
      return "gris";
    case BadgeColour::Blue:
      break;
  }
  return "bleu";
}

// Blue and any unlisted value fall through to the last return, as in badge_colour_name.
std::string_view badge_colour_hex(BadgeColour colour) {
  switch (colour) {
    case BadgeColour::Green:
      return "#15803D";
    case BadgeColour::Orange:
      return "#B45309";
    case BadgeColour::Red:
      return "#DC2626";
    case BadgeColour::Grey:
      return "#6B7280";
    case BadgeColour::Blue:
      break;
  }
  return "#2563EB";
}

// Four passes, the first non-blank text winning: the fixed label keys in order, then any key
// starting with a label prefix in the order entries() yields them, then the module's list columns,
// and last the id as text, even when empty.
std::string record_label(const Record& record, const modules::ModuleDef* module) {
  for (std::string_view key : kLabelKeys) {
    std::string v = non_blank_text(record.get(key));
    if (!v.empty()) return v;
  }
  for (const auto& entry : record.entries()) {
    const std::string& key = entry.first;
    const bool named = std::any_of(std::begin(kLabelKeyPrefixes), std::end(kLabelKeyPrefixes),
                                   [&](std::string_view p) { return key.starts_with(p); });
    if (!named) continue;
    std::string v = non_blank_text(entry.second);
    if (!v.empty()) return v;
  }
  if (module != nullptr) {
    for (const std::string& key : module->colonnes) {
      std::string v = non_blank_text(record.get(key));
      if (!v.empty()) return v;
    }
  }
  return value_as_text(record.get("id"));
}

std::string_view alignment_name(Alignment alignment) {
  switch (alignment) {
    case Alignment::Centre:
      return "centre";
    case Alignment::Right:
      return "droite";
    case Alignment::Left:
      break;
  }
  return "gauche";
}

std::vector<PhoneColumn> phone_columns(const std::vector<FieldDef>& fields,
                                       const std::vector<std::string>& columns) {
  std::vector<std::string> keys = columns;
  if (keys.empty()) {
    for (std::size_t i = 0; i < fields.size() && i < kFallbackColumns; ++i) {
      keys.push_back(fields[i].cle);
    }
  }
  if (keys.empty()) return {};

  // The first column is always shown; a status first column is not repeated last.
  const std::string& first = keys.front();
  std::optional<std::string> status;
  std::optional<std::string> amount;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const FieldDef* f = find_field(fields, keys[i]);
    if (!status && is_status(f)) status = keys[i];
    if (!amount && is_amount(f)) amount = keys[i];
  }
  const std::size_t slots = status ? kPhoneSlotsWithStatus : kPhoneSlotsWithoutStatus;
  std::vector<std::string> chosen = {first};
  // Example: keys nom, statut, date, montant, note with a status gives two slots; date fills the
  // second slot, montant then replaces it, and statut is appended: nom, montant, statut.
  for (std::size_t i = 1; i < keys.size() && chosen.size() < slots; ++i) {
    // A later repeat of the first key is skipped so that no column appears twice.
    if (keys[i] == status || keys[i] == amount || keys[i] == first) continue;
    chosen.push_back(keys[i]);
  }
  if (amount) {
    if (chosen.size() < slots) {
      chosen.push_back(*amount);
    } else {
      chosen.back() = *amount;
    }
  }
  if (status) chosen.push_back(*status);

  std::vector<PhoneColumn> out;
  for (const std::string& key : chosen) {
    const FieldDef* f = find_field(fields, key);
    // A key with no field definition gets one labelled by the key itself, so short_header still
    // works; such a column is left aligned and never summed.
    FieldDef unnamed;
    unnamed.cle = key;
    unnamed.libelle = key;
    out.push_back(PhoneColumn{.key = key,
                              .header = short_header(f != nullptr ? *f : unnamed),
                              .alignment = column_alignment(f),
                              .amount = is_amount(f)});
  }
  return out;
}

namespace {

// French uses the singular for 0 and 1. all_of is true on an empty list, hence the listed > 0
// check before "(exemples)".
std::string count_line_of(std::size_t listed, bool all_examples, bool can_write) {
  std::string line = std::to_string(listed);
  line += listed < 2 ? " élément" : " éléments";
  if (listed > 0 && all_examples) line += " (exemples)";
  if (!can_write) line += " · Lecture seule";
  return line;
}

}  // namespace

std::string count_line(const std::vector<Record>& listed, bool can_write) {
  return count_line_of(listed.size(), std::all_of(listed.begin(), listed.end(), is_example),
                       can_write);
}

// Keys may repeat, for instance a list column that is also a label key; the prefixes serve
// record_label's second pass.
ListViewFields list_view_fields(const modules::ModuleDef& module) {
  ListViewFields f;
  f.keys = {"id", "est_exemple"};
  for (std::string_view k : kLabelKeys) f.keys.emplace_back(k);
  for (const std::string& k : module.colonnes) f.keys.push_back(k);
  for (const modules::FieldDef& field : module.champs) {
    if (field.type == "statut") f.keys.push_back(field.cle);
  }
  for (const modules::KpiDef& k : module.indicateurs) {
    if (!k.field.empty()) f.keys.push_back(k.field);
  }
  for (std::string_view p : kLabelKeyPrefixes) f.prefixes.emplace_back(p);
  return f;
}

// "statut" is always read; on phone the amount columns are added because list_summary totals them.
ListViewFields list_summary_fields(const modules::ModuleDef& module, ListLayout layout) {
  ListViewFields f;
  f.keys = {"est_exemple", "statut"};
  for (const modules::FieldDef& field : module.champs) {
    if (field.type == "statut") f.keys.push_back(field.cle);
  }
  for (const modules::KpiDef& k : module.indicateurs) {
    if (!k.field.empty()) f.keys.push_back(k.field);
  }
  if (layout == ListLayout::Phone) {
    for (const PhoneColumn& c : phone_columns(module.champs, module.colonnes)) {
      if (c.amount) f.keys.push_back(c.key);
    }
  }
  return f;
}

// Each listed record counts once.
ListSummary list_summary(const modules::ModuleDef& module, const std::vector<Record>& listed,
                         std::string_view currency, bool can_write, ListLayout layout) {
  return list_summary(module, listed, std::vector<std::size_t>(listed.size(), 1), currency,
                      can_write, layout);
}

ListSummary list_summary(const modules::ModuleDef& module, const std::vector<Record>& distinct,
                         const std::vector<std::size_t>& counts, std::string_view currency,
                         bool can_write, ListLayout layout) {
  ListSummary summary;
  std::size_t listed = 0;
  // counts must be at least as long as distinct; at() throws otherwise. Counts 3 and 1 give "4
  // éléments".
  for (std::size_t i = 0; i < distinct.size(); ++i) listed += counts.at(i);
  summary.count_line = count_line_of(
      listed, std::all_of(distinct.begin(), distinct.end(), is_example), can_write);

  // Key figures leave the examples out as soon as one real record is listed.
  std::vector<Record> base;
  std::vector<std::size_t> base_counts;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (is_example(distinct[i])) continue;
    base.push_back(distinct[i]);
    base_counts.push_back(counts[i]);
  }
  // When every record is an example, the figures are computed over the examples rather than left
  // at nothing.
  const std::vector<double> figures = base.empty() ? modules::kpi_values(module, distinct, counts)
                                                   : modules::kpi_values(module, base, base_counts);
  // A card is made only for indices that have both a key figure definition and a computed value.
  for (std::size_t i = 0; i < module.indicateurs.size() && i < figures.size(); ++i) {
    const modules::KpiDef& k = module.indicateurs[i];
    summary.kpis.push_back(KpiCard{k.libelle, k.est_montant
                                                  ? modules::format_amount(figures[i], currency)
                                                  : plain_number(figures[i])});
  }

  // Totals exist only on phone, with at least one record and at least one amount column.
  if (layout != ListLayout::Phone || listed == 0) return summary;
  const std::vector<PhoneColumn> columns = phone_columns(module.champs, module.colonnes);
  const bool any_amount =
      std::any_of(columns.begin(), columns.end(), [](const PhoneColumn& c) { return c.amount; });
  if (!any_amount) return summary;
  std::vector<std::string> totals(columns.size());
  // Column 0 is never summed: its cell holds the "Total (n)" label. Non-amount columns keep empty
  // strings.
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (!columns[i].amount) continue;
    double sum = 0;
    for (std::size_t r = 0; r < distinct.size(); ++r) {
      const std::optional<double> n = value_as_number(distinct[r].get(columns[i].key));
      // Sums run over every distinct record, examples included, weighted by its count: 1000
      // counted twice plus 250.5 once gives 2250.5. Missing or non-finite values are skipped.
      if (n && std::isfinite(*n)) sum += static_cast<double>(counts[r]) * *n;
    }
    totals[i] = modules::format_amount(round_to_cents(sum), currency);
  }
  totals[0] = "Total (" + std::to_string(listed) + ")";
  summary.totals = std::move(totals);
  return summary;
}

ListView list_view(const modules::ModuleDef& module, const std::vector<Record>& listed,
                   std::string_view currency, bool can_write, ListLayout layout) {
  ListView view;
  ListSummary summary = list_summary(module, listed, currency, can_write, layout);
  view.count_line = std::move(summary.count_line);
  view.kpis = std::move(summary.kpis);
  view.totals = std::move(summary.totals);

  const bool phone = layout == ListLayout::Phone;
  if (phone) {
    for (PhoneColumn& c : phone_columns(module.champs, module.colonnes)) {
      view.columns.push_back(
          ListColumn{std::move(c.key), std::move(c.header), c.alignment, c.amount});
    }
  } else {
    // Desktop headers are the full field labels, not short_header; a key without a field shows the
    // key.
    for (std::size_t i = 0; i < module.colonnes.size() && i < kDesktopColumns; ++i) {
      const FieldDef* f = module.field(module.colonnes[i]);
      view.columns.push_back(ListColumn{module.colonnes[i],
                                        f != nullptr ? f->libelle : module.colonnes[i],
                                        column_alignment(f), is_amount(f)});
    }
  }

  // Each column is classified once, not once per cell.
  std::vector<const FieldDef*> fields;
  std::vector<modules::DisplayKind> kinds;
  for (const ListColumn& c : view.columns) {
    const FieldDef* f = module.field(c.key);
    fields.push_back(f);
    kinds.push_back(f != nullptr ? modules::display_kind(*f) : modules::DisplayKind::Text);
  }

  view.rows.reserve(listed.size());
  for (const Record& r : listed) {
    ListRow row{.id = value_as_text(r.get("id")),
                .label = record_label(r, &module),
                .example = is_example(r)};
    row.cells.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Value& v = r.get(view.columns[i].key);
      ListCell cell;
      // Status cells take their badge from the full text and keep it as tooltip; only the phone
      // shortens the shown text.
      if (is_status(fields[i])) {
        const std::string full = value_as_text(v);
        cell.badge = badge_colour(full);
        cell.text = phone ? short_status(full) : full;
        cell.tooltip = full;
      } else {
        cell.text = modules::display_value(kinds[i], v, currency);
        // The desktop table leaves empty cells empty rather than dashed.
        if (!phone && cell.text == "—") cell.text.clear();
        // Phone cells carry their text as tooltip too, as narrow columns may cut it.
        if (phone) cell.tooltip = cell.text;
      }
      row.cells.push_back(std::move(cell));
    }
    view.rows.push_back(std::move(row));
  }

  return view;
}

}  // namespace solvane::workspace
