/*
 * Turns form field definitions into display labels: a short label, with the currency added for
 * amount fields, a placeholder, a hint, a tooltip and an estimated width that decides whether the
 * field fits half or a third of a row. The short label comes from the key dictionary, else from
 * the pattern table, else from rewrites over code points. These drop bracketed asides, abbreviate
 * phrases, drop restating participles and collapse blanks, then trim the tail and cut long labels
 * at a comma or " et ". optimise_labels runs optimise_label on each field. It then gives each
 * field whose label matches another's, ignoring case, its full label, tail-trimmed, instead.
 */
#include "solvane/modules/wording.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "modules/label_dictionary.hpp"
#include "modules/label_patterns.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/text.hpp"

namespace solvane::modules {
namespace {

using labels::kNoMatch;
using labels::LabelText;

// Labels are shortened from their first characters only, which bounds the
// work on absurd input; real labels are far shorter.
constexpr std::size_t kMaxWorkedChars = 1000;
// A label over 30 code points is cut at its first comma, but only if what stays before it is at
// least 10 code points long.
constexpr std::size_t kCommaCutOver = 30;
constexpr std::size_t kCommaCutMin = 10;
// The same cut at the first " et ", for labels over 32 code points, keeping at least 12.
constexpr std::size_t kEtCutOver = 32;
constexpr std::size_t kEtCutMin = 12;
// Limits in em as given by label_width_em, " *" of a required field included: half a row up to
// 9.6, a third up to 6.8.
constexpr double kHalfWidthMaxEm = 9.6;
constexpr double kThirdWidthMaxEm = 6.8;
// Counted in code points by text::length, over the longest option of a select.
constexpr std::size_t kHalfWidthMaxOption = 24;

constexpr std::u32string_view kNone = U"";

// A half-open range of code points. Since text and lower are one to one, it holds in both.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// A rewrite over a literal phrase (phrase syntax of label_patterns.hpp).
struct PhraseRule {
  // When set, the phrase must start at a word boundary.
  bool boundary_before;
  std::u32string_view phrase;
  std::u32string_view followers;  // optional continuations, '|' separated, longest first
  bool boundary_after;
  std::u32string_view replacement;
};

// Phrase syntax: "f~cfa" also accepts blanks between f and cfa.
constexpr std::array<std::u32string_view, 6> kCurrencyCodes = {U"f~cfa", U"xaf", U"xof",
                                                               U"cdf",   U"usd", U"eur"};

// A bracketed aside that contains any of these phrases is dropped whole. The blank in "si " keeps
// it from matching inside longer words that start with "si".
constexpr std::array<std::u32string_view, 11> kRemovableAsideWords = {
    U"si ",  U"modifiable", U"anti-doublon", U"aucune faute", U"facultatif", U"obligatoire",
    U"auto", U"calcul",     U"exemple",      U"ex.",          U"non une"};

// The final é of "ouvré" is not a word character, so only "ouvre" is
// followed by a word boundary.
constexpr PhraseRule kWorkingDayAverage = {false, U"moyenne indicative~/~jour ouvré", kNone, true,
                                           U"Moyenne / jour ouvré"};

// Applied in this order, so "numéro de la " is taken before "numéro de ", which would otherwise
// leave a stray "la". The last rule deletes "actuellement " even inside a word, since it needs no
// boundary.
constexpr std::array<PhraseRule, 16> kAbbreviations = {{
    {true, U"numéro d'", kNone, false, U"N° "},
    {true, U"numéro de la ", kNone, false, U"N° "},
    {true, U"numéro du ", kNone, false, U"N° "},
    {true, U"numéro de ", kNone, false, U"N° "},
    {true, U"numéro ", kNone, false, U"N° "},
    {true, U"date d'expiration ", U"de l'|de la |du ", false, U"Fin "},
    {true, U"date de mise en ", kNone, false, U"Date "},
    {true, U"date prévue de ", kNone, false, U"Date "},
    {true, U"montant total ", kNone, false, U"Total "},
    {true, U"montant restant à ", kNone, false, U"Reste à "},
    {true, U"quantité totale ", kNone, false, U"Qté "},
    {true, U"quantité ", kNone, false, U"Qté "},
    {true, U"nombre total de ", kNone, false, U"Nb "},
    {true, U"nombre de ", kNone, false, U"Nb "},
    {true, U"référence ", U"du |de la |d'", false, U"Réf. "},
    {false, U"actuellement ", kNone, false, kNone},
}};

// Past participles that only restate the label ("Zone concernée").
constexpr std::array<std::u32string_view, 3> kParticipleStems = {U"concern", U"constat",
                                                                 U"enregistr"};

// Characters stripped from the end of a label, one per pass, together with any blanks around them.
constexpr std::u32string_view kTailSeparators = U"/&-,:;…";
// "à" can never follow the blank before it at a word boundary, so it never goes.
constexpr std::array<std::u32string_view, 18> kConnectors = {
    U"au",  U"aux", U"de", U"du", U"des", U"d'",   U"l'",  U"la",  U"le",
    U"les", U"et",  U"ou", U"en", U"à",   U"pour", U"par", U"sur", U"avec"};

// Bracket contents compared in lower case by hint_for. These never become a hint.
constexpr std::array<std::string_view, 5> kBareAsides = {"fcfa", "xaf", "xof", "cdf", "auto"};
// Found anywhere in the lower-case key, they get the phone number placeholder.
constexpr std::array<std::string_view, 3> kPhoneKeyParts = {"telephone", "tel", "whatsapp"};

// Keys that make a select too wide for half a phone row whatever its options.
constexpr std::array<std::string_view, 7> kWideSelectKeyParts = {
    "pays", "devise", "modalite", "mode_calcul", "type_contrat", "type_dossier", "nature_piece"};
// Keys of free text that is never short.
constexpr std::array<std::string_view, 19> kLongTextKeyParts = {
    "nom_complet", "conducteur_nom", "client_nom",    "patient_nom",  "beneficiaire",
    "prestataire", "fournisseur",    "adresse",       "designation",  "intitule",
    "objet",       "motif",          "marque_modele", "conditions",   "observations",
    "commentaire", "description",    "historique",    "circonstances"};
// Keys of codes, numbers, places and the like, whose values stay short.
constexpr std::array<std::string_view, 28> kShortTextKeyStarts = {
    "code",      "ref",    "reference", "numero",    "num",  "matricule", "immatriculation",
    "plaque",    "permis", "chassis",   "telephone", "tel",  "whatsapp",  "heure",
    "creneau",   "ville",  "commune",   "quartier",  "lieu", "salle",     "lot",
    "categorie", "serie",  "session",   "genre",     "sexe", "civilite",  "pin"};
// Unlike kShortTextKeyStarts, these mark a short text wherever they appear in the key.
constexpr std::array<std::string_view, 9> kShortTextKeyParts = {
    "telephone", "tel",  "whatsapp", "immatriculation", "permis",
    "heure",     "code", "numero",   "matricule"};

// ---------------------------------------------------------------- matching

std::u32string_view trim_blanks(std::u32string_view s) {
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  // Only plain spaces are trimmed, which covers every blank once make_label_text has turned blanks
  // into spaces.
  return s;
}

// ASCII only; accented capitals stay as they are.
char32_t ascii_lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }

// Replaces every match `find` reports, left to right, without overlaps.
// Finders only report non-empty spans starting at or after `from`.
template <typename Find>
LabelText replace_all(LabelText in, std::u32string_view replacement, const Find& find) {
  // With no match the input comes back as it is, without being rebuilt.
  std::optional<Span> match = find(in, 0);
  if (!match) return in;
  std::u32string out;
  std::size_t done = 0;
  // Each search starts where the last match ended, which rules out overlaps; a finder returning an
  // empty span would loop forever.
  for (; match; match = find(in, done)) {
    out.append(in.text, done, match->begin - done);
    out.append(replacement);
    done = match->end;
  }
  out.append(in.text, done);
  // Rebuilding through make_label_text derives `lower` again from the new text.
  return labels::make_label_text(std::move(out));
}

// "(...)" up to its first ")" whose lower-case content passes `accept`,
// together with the blanks before it.
template <typename Accept>
auto parenthesised(Accept accept) {
  // A ')' found for an earlier '(' is reused while it still lies after the current one. In "(a (b)
  // c)", the first '(' gets "a (b" as its content. If that is refused, the second '(' gets "b".
  return [accept](const LabelText& t, std::size_t from) -> std::optional<Span> {
    const std::u32string_view lower = t.lower;
    std::size_t close = 0;
    for (std::size_t open = lower.find(U'(', from); open != kNoMatch;
         open = lower.find(U'(', open + 1)) {
      if (close <= open) close = lower.find(U')', open + 1);
      // With no ')' after this '(' there is none after any later '(' either, so the search ends.
      if (close == kNoMatch) return std::nullopt;
      if (!accept(lower.substr(open + 1, close - open - 1))) continue;
      std::size_t begin = open;
      while (begin > from && lower[begin - 1] == U' ') --begin;
      return Span{begin, close + 1};
    }
    return std::nullopt;
  };
}

bool is_currency_mention(std::u32string_view content) {
  // Leading blanks are skipped, and the content only has to start with a code: "( FCFA par mois)"
  // counts as a currency mention.
  const std::size_t start = labels::match_phrase(content, 0, U"~");
  for (const std::u32string_view code : kCurrencyCodes) {
    if (labels::match_phrase(content, start, code) != kNoMatch) return true;
  }
  return false;
}

// Nine code points or more, blanks included, make an aside too long to keep.
bool is_long_aside(std::u32string_view content) { return content.size() >= 9; }

bool has_removable_word(std::u32string_view content) {
  for (const std::u32string_view word : kRemovableAsideWords) {
    if (labels::contains_phrase(content, word)) return true;
  }
  return false;
}

// Alternatives are tried in order and the first that matches wins. With none matching, the match
// keeps its end.
std::size_t after_follower(std::u32string_view lower, std::size_t end,
                           std::u32string_view followers) {
  while (!followers.empty()) {
    const std::size_t bar = followers.find(U'|');
    const std::size_t next = labels::match_phrase(lower, end, followers.substr(0, bar));
    if (next != kNoMatch) return next;
    if (bar == std::u32string_view::npos) break;
    followers.remove_prefix(bar + 1);
  }
  return end;
}

auto phrase_finder(const PhraseRule& rule) {
  return [&rule](const LabelText& t, std::size_t from) -> std::optional<Span> {
    const std::u32string_view lower = t.lower;
    // Comparing the first character only is a cheap filter before the full phrase match.
    const char32_t first = rule.phrase.front();  // every phrase starts with a plain letter
    for (std::size_t pos = from; pos < lower.size(); ++pos) {
      if (lower[pos] != first) continue;
      if (rule.boundary_before && !labels::at_word_boundary(lower, pos)) continue;
      std::size_t end = labels::match_phrase(lower, pos, rule.phrase);
      if (end == kNoMatch) continue;
      // A follower becomes part of the match, so "Date d'expiration de la carte" becomes "Fin
      // carte".
      end = after_follower(lower, end, rule.followers);
      // The boundary is checked after any follower has been taken.
      if (rule.boundary_after && !labels::at_word_boundary(lower, end)) continue;
      return Span{pos, end};
    }
    return std::nullopt;
  };
}

// stem + "é"/"e" + optional "e" + optional "s", ending at a word boundary;
// the endings are tried longest first, as a backtracking matcher would.
std::optional<std::size_t> participle_end(std::u32string_view lower, std::size_t pos,
                                          std::u32string_view stem) {
  // The stem must be followed by at least one more character, the é or e of the ending.
  std::size_t end = labels::match_phrase(lower, pos, stem);
  if (end == kNoMatch || end >= lower.size()) return std::nullopt;
  if (lower[end] != U'é' && lower[end] != U'e') return std::nullopt;
  ++end;
  const auto has = [&](std::size_t i, char32_t c) { return i < lower.size() && lower[i] == c; };
  // Endings are tried as ee s, ee, e s, then e, keeping the first that ends at a word boundary.
  // "enregistrés" ends after its s, while for "concerne" the -e and -s options are skipped.
  for (const bool take_e : {true, false}) {
    if (take_e && !has(end, U'e')) continue;
    const std::size_t after_e = end + (take_e ? 1 : 0);
    for (const bool take_s : {true, false}) {
      if (take_s && !has(after_e, U's')) continue;
      const std::size_t last = after_e + (take_s ? 1 : 0);
      if (labels::at_word_boundary(lower, last)) return last;
    }
  }
  return std::nullopt;
}

auto participle_finder(std::u32string_view stem) {
  return [stem](const LabelText& t, std::size_t from) -> std::optional<Span> {
    const std::u32string_view lower = t.lower;
    for (std::size_t pos = from; pos < lower.size(); ++pos) {
      if (!labels::at_word_boundary(lower, pos)) continue;
      if (const auto end = participle_end(lower, pos, stem)) return Span{pos, *end};
    }
    return std::nullopt;
  };
}

// Only runs of two or more spaces are reported, so single blanks are never rewritten to
// themselves.
std::optional<Span> blank_run(const LabelText& t, std::size_t from) {
  const std::u32string_view s = t.text;
  for (std::size_t pos = from; pos + 1 < s.size(); ++pos) {
    if (s[pos] != U' ' || s[pos + 1] != U' ') continue;
    std::size_t end = pos + 2;
    while (end < s.size() && s[end] == U' ') ++end;
    return Span{pos, end};
  }
  return std::nullopt;
}

LabelText rewrite(LabelText t) {
  // Each step works on the text the step before it left, with its lower case derived again.
  t = replace_all(std::move(t), kNone, parenthesised(is_currency_mention));
  t = replace_all(std::move(t), kNone, parenthesised(is_long_aside));
  t = replace_all(std::move(t), kWorkingDayAverage.replacement, phrase_finder(kWorkingDayAverage));
  t = replace_all(std::move(t), kNone, parenthesised(has_removable_word));
  for (const PhraseRule& rule : kAbbreviations) {
    t = replace_all(std::move(t), rule.replacement, phrase_finder(rule));
  }
  for (const std::u32string_view stem : kParticipleStems) {
    t = replace_all(std::move(t), kNone, participle_finder(stem));
  }
  // Deleting asides and words can leave doubled blanks, and these become one.
  return replace_all(std::move(t), U" ", blank_run);
}

// ----------------------------------------------------------- tail trimming

std::u32string_view without_trailing_separators(std::u32string_view s) {
  // Each pass removes one trailing separator or "...". The string handed back is the last one that
  // still had an end to strip, its blanks untrimmed; collapsed trims them later.
  while (true) {
    std::u32string_view t = trim_blanks(s);
    if (!t.empty() && kTailSeparators.find(t.back()) != std::u32string_view::npos) {
      t.remove_suffix(1);
    } else if (t.ends_with(U"...")) {
      t.remove_suffix(3);
    } else {
      return s;
    }
    s = t;
  }
}

bool ends_with_connector(std::u32string_view s, std::u32string_view connector) {
  // The connector must be a whole last word, after a blank and not the whole string. Its first
  // character must be a word character, which is why "à" is never matched.
  if (s.size() <= connector.size()) return false;
  const std::size_t start = s.size() - connector.size();
  if (s[start - 1] != U' ' || !labels::is_word_char(s[start])) return false;
  for (std::size_t i = 0; i < connector.size(); ++i) {
    const char32_t c = ascii_lower(s[start + i]);
    // A plain apostrophe in a connector also accepts ’, so "d’" is removed like "d'".
    const bool same = connector[i] == U'\'' ? (c == U'\'' || c == U'’') : c == connector[i];
    if (!same) return false;
  }
  return true;
}

std::u32string_view without_trailing_connector(std::u32string_view s) {
  const std::u32string_view t = trim_blanks(s);
  for (const std::u32string_view connector : kConnectors) {
    // At most one connector is removed, the first in table order that ends the string.
    if (ends_with_connector(t, connector)) return t.substr(0, t.size() - connector.size());
  }
  return s;
}

// Trims the ends and squeezes each run of spaces into one.
std::u32string collapsed(std::u32string_view s) {
  std::u32string out;
  for (const char32_t c : trim_blanks(s)) {
    if (c == U' ' && !out.empty() && out.back() == U' ') continue;
    out += c;
  }
  return out;
}

// Drops what a label must not end with: separators, then one connector word.
std::u32string tail_trim(std::u32string_view s) {
  return collapsed(without_trailing_connector(without_trailing_separators(s)));
}

// ------------------------------------------------------------- short label

std::u32string code_points(std::string_view utf8) { return labels::make_label_text(utf8).text; }

std::u32string capitalised(std::u32string s) {
  if (s.empty()) return s;
  // Upper-cases the first code point through its UTF-8 form. The result is kept only when it is
  // still one code point.
  const std::u32string first = code_points(text::to_upper(labels::to_utf8(s.substr(0, 1))));
  if (first.size() == 1) s[0] = first[0];
  return s;
}

// The first " et " of the text, at its blank, or npos.
std::size_t first_et(std::u32string_view s) {
  // Case-insensitive ASCII " et "; the index returned is the blank before "et".
  for (std::size_t i = 1; i + 2 < s.size(); ++i) {
    if (s[i - 1] == U' ' && ascii_lower(s[i]) == U'e' && ascii_lower(s[i + 1]) == U't' &&
        s[i + 2] == U' ') {
      return i - 1;
    }
  }
  return std::u32string_view::npos;
}

// The comma cut runs first, and the " et " cut then works on its result. A head that would be too
// short leaves the label whole.
std::u32string cut_long(std::u32string s) {
  if (s.size() > kCommaCutOver) {
    if (const std::size_t comma = s.find(U','); comma != std::u32string::npos) {
      std::u32string head = tail_trim(std::u32string_view(s).substr(0, comma));
      if (head.size() >= kCommaCutMin) s = std::move(head);
    }
  }
  if (s.size() > kEtCutOver) {
    if (const std::size_t et = first_et(s); et != std::u32string::npos) {
      std::u32string head = tail_trim(std::u32string_view(s).substr(0, et));
      if (head.size() >= kEtCutMin) s = std::move(head);
    }
  }
  return s;
}

std::u32string rewritten_label(const LabelText& base) {
  std::u32string s = cut_long(tail_trim(capitalised(rewrite(base).text)));
  // If the rewrites leave nothing, the trimmed base label is used instead.
  return s.empty() ? tail_trim(base.text) : s;
}

std::u32string short_label(const FieldDef& field, const LabelText& base) {
  // The key dictionary comes first, then the pattern table on the label without its currency
  // asides, then the rewrites.
  if (const auto known = labels::dictionary_label(field.cle)) return code_points(*known);
  if (const auto pattern = labels::pattern_label(base)) {
    return code_points(*pattern);
  }
  return rewritten_label(base);
}

// Invalid bytes become U+FFFD so every text handed back is valid UTF-8.
std::string valid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // next_code_point moves `pos` forward itself, so the loop needs no increment.
  for (std::size_t pos = 0; pos < s.size();) text::append_utf8(out, text::next_code_point(s, pos));
  return out;
}

LabelText worked_text(std::string_view label) {
  LabelText t = labels::make_label_text(label);
  // Both are cut to the same length so that text and lower stay one to one.
  if (t.text.size() > kMaxWorkedChars) {
    t.text.resize(kMaxWorkedChars);
    t.lower.resize(kMaxWorkedChars);
  }
  return t;
}

// The label with the currency named once, at the end, for amount fields.
std::string with_currency(std::u32string_view short_label, bool amount, std::string_view currency) {
  // An aside equal to the currency given is dropped first, then any aside that starts with a known
  // currency code. For amounts the trimmed currency is then added once, in brackets, after the
  // tail trim.
  const std::u32string currency_lower(trim_blanks(labels::make_label_text(currency).lower));
  LabelText t = labels::make_label_text(std::u32string(short_label));
  if (!currency_lower.empty()) {
    t = replace_all(std::move(t), kNone,
                    parenthesised([&currency_lower](std::u32string_view content) {
                      return trim_blanks(content) == currency_lower;
                    }));
  }
  t = replace_all(std::move(t), kNone, parenthesised(is_currency_mention));
  std::string label = labels::to_utf8(tail_trim(t.text));
  const std::string shown = valid_utf8(text::trim(currency));
  if (amount && !shown.empty()) label += " (" + shown + ")";
  return label;
}

// ------------------------------------------------------ placeholder, hint

bool contains_any(std::string_view s, std::span<const std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [s](std::string_view part) { return s.find(part) != std::string_view::npos; });
}

bool starts_with_any(std::string_view s, std::span<const std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [s](std::string_view part) { return s.starts_with(part); });
}

bool is_one_of(std::string_view s, std::initializer_list<std::string_view> values) {
  return std::find(values.begin(), values.end(), s) != values.end();
}

std::string first_aside(const LabelText& label) {
  const std::size_t open = label.text.find(U'(');
  if (open == std::u32string::npos) return {};
  const std::size_t close = label.text.find(U')', open + 1);
  if (close == std::u32string::npos) return {};
  return labels::to_utf8(
      trim_blanks(std::u32string_view(label.text).substr(open + 1, close - open - 1)));
}

// Checks run in order, so an amount field that is also about kilometres gets the amount
// placeholder.
std::string placeholder_for(const FieldDef& field, bool amount, std::string_view short_lower) {
  if (amount) return "Ex. 25 000";
  if (is_kilometre_field(field.cle, field.libelle)) return "Ex. 148 200";
  if (field.type == "entier") return "Ex. 1";
  if (field.type == "decimal") return "Ex. 10,5";
  if (contains_any(text::to_lower(field.cle), kPhoneKeyParts)) {
    return "Ex. +242 06 000 00 00";
  }
  if (field.type == "textarea") return "Précisions ou notes (facultatif)";
  return "Saisir " + std::string(short_lower);
}

std::string hint_for(const FieldDef& field, bool amount, std::string_view aside,
                     std::string_view short_lower) {
  // The aside comes from the complete label, before currency asides are dropped. A bare code is
  // filtered out here instead.
  const std::string aside_lower = text::to_lower(aside);
  const bool bare =
      std::find(kBareAsides.begin(), kBareAsides.end(), aside_lower) != kBareAsides.end();
  // A bare currency or "auto" in brackets says nothing worth a hint.
  if (!aside.empty() && !bare) return text::capitalize_first(aside);
  if (amount) return "Chiffres uniquement (espaces auto)";
  if (field.type == "calcule") return "Calcul automatique en temps réel";
  if (field.type == "select" || field.type == "statut") return "Choisir une option";
  if (field.type == "textarea") return "Notes facultatives";
  return "Renseigner : " + std::string(short_lower);
}

// ------------------------------------------------------------------- width

bool has_reference(const FieldDef& field) {
  return field.reference.has_value() && !field.reference->empty();
}

// A reference always makes a text long, and a long-text key part overrides every short marker:
// "code_adresse" starts with "code" but holds "adresse".
bool is_short_text(const FieldDef& field) {
  if (has_reference(field) || field.type == "reference") return false;
  const std::string key = text::to_lower(field.cle);
  if (contains_any(key, kLongTextKeyParts)) return false;
  return field.auto_rule.has_value() || field.court || starts_with_any(key, kShortTextKeyStarts) ||
         contains_any(key, kShortTextKeyParts);
}

std::size_t longest_option(const FieldDef& field) {
  std::size_t longest = 0;
  for (const std::string& option : field.options) {
    longest = std::max(longest, text::length(option));
  }
  return longest;
}

bool fits_half(const FieldDef& field, double em) {
  // Too wide a label, a textarea or a reference field always takes a full row, whatever the type.
  if (em > kHalfWidthMaxEm || field.type == "textarea" || has_reference(field)) return false;
  if (is_one_of(field.type, {"date", "montant", "entier", "decimal", "calcule", "statut"})) {
    return true;
  }
  if (field.type == "select") {
    return longest_option(field) <= kHalfWidthMaxOption &&
           !contains_any(text::to_lower(field.cle), kWideSelectKeyParts);
  }
  return field.type == "texte" && is_short_text(field);
}

void estimate_width(const FieldDef& field, OptimisedLabel& out) {
  // Required fields are measured with the " *" that marks them.
  out.largeur_em = label_width_em(field.obligatoire ? out.label + " *" : out.label);
  out.demi_largeur = fits_half(field, out.largeur_em);
  out.tiers_largeur = out.demi_largeur &&
                      is_one_of(field.type, {"montant", "entier", "decimal", "calcule"}) &&
                      out.largeur_em <= kThirdWidthMaxEm;
}

// ASCII and Latin-1 capitals are decided by range, skipping ×. Above U+00FF a character is taken
// as upper case when to_lower changes it.
bool is_upper_case(char32_t c) {
  if (c >= U'A' && c <= U'Z') return true;
  if (c < 0xC0) return false;
  if (c <= 0xFF) return c <= 0xDE && c != 0xD7;  // Latin-1: À to Þ, but not ×
  std::string one;
  text::append_utf8(one, c);
  return text::to_lower(one) != one;
}

// Widths in hundredths of an em; the first class that applies counts.
int char_width(char32_t c) {
  // The first class that holds gives the width: "M" counts 90, not 66 as an upper case letter
  // would, and "I" counts 66 rather than 31.
  constexpr std::u32string_view kWidest = U"MW@#%";
  constexpr std::u32string_view kNarrow = U"ilI1!.,;:'’|()[] ";
  constexpr std::u32string_view kSlim = U"frtj-/";
  if (kWidest.find(c) != std::u32string_view::npos) return 90;
  if (is_upper_case(c)) return 66;
  if (c == U'm' || c == U'w') return 76;
  if (kNarrow.find(c) != std::u32string_view::npos) return 31;
  if (kSlim.find(c) != std::u32string_view::npos) return 41;
  return 54;
}

}  // namespace

double label_width_em(std::string_view label) {
  // Hundredths are summed as integers and divided once: "Date" is 66 + 54 + 41 + 54 = 215, that is
  // 2.15 em.
  long long hundredths = 0;
  for (std::size_t pos = 0; pos < label.size();) {
    hundredths += char_width(text::next_code_point(label, pos));
  }
  return static_cast<double>(hundredths) / 100.0;
}

OptimisedLabel optimise_label(const FieldDef& field, std::string_view currency) {
  OptimisedLabel out;
  out.cle = field.cle;  // the key identifies the field: handed back as given
  const std::string_view trimmed = text::trim(field.libelle);
  // A blank label falls back to the key.
  out.label_complet = valid_utf8(trimmed.empty() ? field.cle : trimmed);

  const LabelText complete = worked_text(out.label_complet);
  // Currency asides are removed before the short label is sought, so dictionary, patterns and
  // rewrites never see them.
  const LabelText base = replace_all(complete, kNone, parenthesised(is_currency_mention));
  const std::u32string short_text = short_label(field, base);
  const std::string short_lower = text::to_lower(labels::to_utf8(short_text));
  const bool amount = is_amount_field(field.cle, field.type);

  out.label = with_currency(short_text, amount, currency);
  out.placeholder = placeholder_for(field, amount, short_lower);
  // The hint reads the complete label, currency aside included, and hint_for leaves out bare
  // codes.
  out.hint = hint_for(field, amount, first_aside(complete), short_lower);
  // The tooltip repeats the full label and the hint, joined by a dash.
  out.tooltip = out.label_complet + " — " + out.hint;
  estimate_width(field, out);
  return out;
}

std::vector<OptimisedLabel> optimise_labels(const std::vector<FieldDef>& fields,
                                            std::string_view currency) {
  std::vector<OptimisedLabel> out;
  out.reserve(fields.size());
  std::vector<std::string> folded;
  folded.reserve(fields.size());
  std::unordered_map<std::string, int> uses;
  for (const FieldDef& field : fields) {
    out.push_back(optimise_label(field, currency));
    folded.push_back(text::to_lower(out.back().label));
    // Labels are counted after lower-casing, so two labels that differ only in case count as the
    // same.
    ++uses[folded.back()];
  }
  // A shortened label shared by two fields would hide which is which.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Every field with a shared label is rebuilt, the first as well as the later ones. Each gets
    // its full label, tail-trimmed, with the currency handling again. The new labels are not
    // checked for duplicates again.
    if (uses[folded[i]] < 2) continue;
    const bool amount = is_amount_field(fields[i].cle, fields[i].type);
    out[i].label =
        with_currency(tail_trim(worked_text(out[i].label_complet).text), amount, currency);
    estimate_width(fields[i], out[i]);
  }
  return out;
}

}  // namespace solvane::modules
