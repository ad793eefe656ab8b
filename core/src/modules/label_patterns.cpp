/*
 * Turns a free-text field label into a short standard label by matching it against an ordered
 * table of French phrase patterns. Text is decoded from UTF-8 to code points, every blank becomes
 * a plain space, and a lower-cased copy is kept aligned code point for code point in a LabelText.
 * The table rows are split once into alternatives. pattern_label trims the lowered text and
 * returns the label of the first alternative that matches all of it, or, for an alternative ending
 * in '*', a leading part that stops at a word end.
 */
#include "modules/label_patterns.hpp"

#include <array>
#include <utility>
#include <vector>

#include "solvane/text.hpp"

namespace solvane::modules::labels {
namespace {

// Inside a phrase, as match_phrase reads it, a space needs one or more blanks in the text and '~'
// accepts any number including none; é and à also accept the bare letter, and an apostrophe also
// accepts ’.
struct PatternRow {
  // Alternatives separated by '|'; a final '*' lets anything follow once a
  // word has ended, for rows that stand for "a label beginning with ...".
  std::u32string_view alternatives;
  std::string_view label;
};

// Tried in order, first match wins. No row may match a label of the five
// modules: their labels are already short and must stay as written.
constexpr std::array<PatternRow, 65> kPatternRows = {{
    {U"contribution accident catégorie c*|contribution accident cat.~c*|"
     U"contribution accident cat c*",
     "Cat. C"},
    {U"contribution accident catégorie b*|contribution accident cat.~b*|"
     U"contribution accident cat b*",
     "Cat. B"},
    {U"contribution accident catégorie a*|contribution accident cat.~a*|"
     U"contribution accident cat a*",
     "Cat. A"},
    {U"conditions particulières*|conditions spécifiques*", "Conditions particulières"},
    {U"jours réservés*|nombre de jours réservés*|jours de réservation*", "Jours réservés"},
    {U"durée de préacquisition*|préacquisition*|durée avant acquisition*", "Préacquisition (mois)"},
    {U"réparations prises en charge*|prise en charge des réparations*|"
     U"plafond des réparations*|plafond réparations*",
     "Réparations"},
    {U"date de signalement*|date du signalement*", "Date signalement"},
    {U"date de l'accident*|date d'accident*|date accident*", "Date accident"},
    {U"pourcentage propriétaire*|pourcentage du propriétaire*|part du propriétaire (%)|"
     U"part propriétaire (%)|part du propriétaire en %|% propriétaire*",
     "% Propriétaire"},
    {U"pourcentage chauffeur*|pourcentage du chauffeur*|part du chauffeur (%)|"
     U"part chauffeur (%)|part du conducteur (%)|part conducteur (%)|% chauffeur*|"
     U"% conducteur*",
     "% Chauffeur"},
    {U"pourcentage contrôleur*|pourcentage du contrôleur*|part du contrôleur (%)|"
     U"part contrôleur (%)|% contrôleur*",
     "% Contrôleur"},
    {U"part du propriétaire|part propriétaire|part revenant au propriétaire*|"
     U"montant part propriétaire*|montant de la part du propriétaire*",
     "Part propriétaire"},
    {U"part du chauffeur|part chauffeur|part du conducteur|part conducteur|"
     U"montant part chauffeur*|montant part conducteur*",
     "Part chauffeur"},
    {U"part du contrôleur|part contrôleur|montant part contrôleur*", "Part contrôleur"},
    {U"kilométrage|kilométrage (km)|kilométrage actuel*|kilométrage au compteur*|"
     U"relevé du compteur*|relevé compteur*",
     "Kilométrage (km)"},
    {U"immatriculation*|plaque d'immatriculation*|n° d'immatriculation*|"
     U"numéro d'immatriculation*|numéro de plaque*|n° de plaque*|n° plaque*",
     "Immatriculation"},
    {U"catégorie du véhicule*|catégorie de véhicule*|catégorie véhicule*|type de véhicule*",
     "Catégorie"},
    {U"marque et modèle*|marque~/~modèle*|marque & modèle*|marque, modèle*|marque - modèle*",
     "Marque / Modèle"},
    {U"conducteur affecté*|chauffeur affecté*|nom du conducteur affecté*|"
     U"conducteur titulaire*|chauffeur titulaire*",
     "Conducteur affecté"},
    {U"numéro de permis*|numéro du permis*|n° de permis*|n° du permis*|n° permis*", "N° permis"},
    {U"permis de conduire*|permis n°*|permis numéro*|référence du permis*", "N° permis"},
    {U"numéro de téléphone whatsapp*|n° de téléphone whatsapp*|n° téléphone whatsapp*",
     "N° WhatsApp"},
    {U"téléphone whatsapp*|tél. whatsapp*|tél whatsapp*", "Tél. WhatsApp"},
    {U"numéro whatsapp*|numéro de whatsapp*|n° whatsapp*|whatsapp|contact whatsapp*",
     "N° WhatsApp"},
    {U"numéro de téléphone|n° de téléphone|n° téléphone|téléphone|téléphone mobile|"
     U"téléphone portable|numéro de portable|tél.|tél",
     "Téléphone"},
    {U"date d'expiration de l'assurance|date d'expiration assurance|"
     U"date de fin d'assurance|date de fin de l'assurance|expiration de l'assurance|"
     U"expiration assurance|fin de l'assurance|échéance de l'assurance|échéance assurance|"
     U"assurance valable jusqu'au*|assurance expire le*",
     "Fin assurance"},
    {U"date de la visite technique|date visite technique|"
     U"expiration de la visite technique|expiration visite technique|"
     U"fin de la visite technique|fin visite technique|échéance de la visite technique|"
     U"échéance visite technique|validité de la visite technique|"
     U"visite technique valable jusqu'au*",
     "Fin visite tech."},
    {U"date d'expiration|date d'échéance|expire le|expiration|valable jusqu'au|"
     U"date limite de validité",
     "Expiration"},
    {U"statut du *|statut de la *|statut de l'*|statut des *|statut de *|statut actuel*", "Statut"},
    {U"montant versé|montant payé|montant réglé|montant encaissé|somme versée|"
     U"montant du versement|versement effectué",
     "Montant versé"},
    {U"montant attendu|montant total attendu|somme attendue", "Montant attendu"},
    {U"reste dû|montant restant dû|solde restant dû|solde dû|montant dû", "Reste dû"},
    {U"montant restant à payer|reste à payer|restant à payer|solde à payer", "Reste à payer"},
    {U"arriérés*|montant des arriérés*|montant des impayés*|impayés|montant impayé", "Arriérés"},
    {U"avances*|avance versée|montant des avances*|acomptes versés|acompte versé|acomptes",
     "Avances"},
    {U"trop-perçu*|trop perçu*|montant trop perçu*|excédent de versement*|excédent versé",
     "Trop-perçu"},
    {U"prix d'achat*|prix d'acquisition*|coût d'achat*|coût d'acquisition*", "Prix d'achat"},
    {U"dépenses|total des dépenses|montant des dépenses|dépenses engagées|"
     U"dépenses effectuées|frais engagés",
     "Dépenses"},
    {U"quantité commandée*|qté commandée*|nombre d'unités commandées*", "Qté commandée"},
    {U"quantité livrée*|qté livrée*|nombre d'unités livrées*", "Qté livrée"},
    {U"date de livraison prévue*|date prévue de livraison*|livraison prévue*|"
     U"date de livraison souhaitée*",
     "Livraison prévue"},
    {U"date de retrait*|date du retrait*|date d'enlèvement*|retiré le", "Date retrait"},
    {U"date de livraison|date de la livraison|date effective de livraison|livré le",
     "Date livraison"},
    {U"date de réception*|date de la réception*|date d'arrivée*|reçu le", "Date réception"},
    {U"date de début*|date du début*|date de commencement*|date de démarrage*|début le",
     "Date début"},
    {U"date de fin*|date de la fin*|date d'achèvement*|date de clôture*|fin le", "Date fin"},
    {U"nom du signataire*|nom et qualité du signataire*|signataire*|signé par", "Signataire"},
    {U"fonction du signataire*|qualité du signataire*|titre du signataire*|fonction*", "Fonction"},
    {U"nom de l'entreprise*|dénomination de l'entreprise*|raison sociale*|"
     U"nom de la société*|entreprise|société",
     "Entreprise"},
    {U"ville de signature*|lieu de signature*|fait à", "Ville signature"},
    {U"mentions d'en-tête*|mentions en-tête*|mentions de l'en-tête*|texte d'en-tête*|"
     U"en-tête du document*|en-tête*",
     "Mentions en-tête"},
    {U"mode de règlement*|mode de paiement*|moyen de paiement*|moyen de règlement*|"
     U"modalité de paiement*|modalités de paiement*|mode règlement*",
     "Mode règlement"},
    {U"durée de validité*|validité (jours)|validité (en jours)|validité en jours|"
     U"nombre de jours de validité*|validité du devis*|validité de l'offre*",
     "Validité (j)"},
    {U"nom du bénéficiaire*|bénéficiaire|bénéficiaire du paiement*|"
     U"bénéficiaire de l'aide*",
     "Bénéficiaire"},
    {U"identifiant de l'application*|identifiant d'application*|identifiant application*|"
     U"id de l'application*|id application*|app id|application id",
     "ID application"},
    {U"référence du document*|référence document*|réf. du document*|réf. document*|"
     U"numéro de document|numéro du document|n° de document|n° du document",
     "Réf. document"},
    {U"numéro de facture*|numéro de la facture*|n° de facture*|n° facture*|"
     U"référence de la facture*|référence facture*",
     "N° facture"},
    {U"nombre total de clients*|nombre de clients*|total clients*|total des clients*|"
     U"nb clients*",
     "Total clients"},
    {U"informations complémentaires|observations complémentaires|"
     U"remarques et observations|observations et remarques|observations diverses|"
     U"autres observations|commentaires et observations",
     "Observations"},
    {U"mot de passe*|code d'accès", "Mot de passe"},
    {U"pin|pin à 6 chiffres*|pin à six chiffres*|pin de 6 chiffres*|pin (6 chiffres)|"
     U"pin 6 chiffres*",
     "PIN (6 chiffres)"},
    {U"code pin*|code confidentiel*|code personnel*", "Code PIN (6 ch.)"},
    {U"nom du réseau wi-fi*|nom du réseau wifi*|nom du wi-fi*|nom du wifi*|nom wi-fi*|"
     U"nom wifi*|nom du réseau sans fil*|ssid*",
     "Nom Wi-Fi"},
    {U"phrase secrète*|phrase de passe*", "Phrase secrète"},
}};

// The blanks of JavaScript's \s, which the label texts were written against.
bool is_blank(char32_t c) {
  // Tab through carriage return, no-break space, the U+2000 to U+200A spaces, line and paragraph
  // separators, narrow no-break space, medium mathematical space, ideographic space and the
  // byte-order mark all count, and make_label_text turns each into a plain space.
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// text::next_code_point advances pos past each code point; the byte count reserved is an upper
// bound on the number of code points.
std::u32string decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += text::next_code_point(utf8, pos);
  return out;
}

// One code point for one, so `text` and `lower` stay aligned. ASCII and
// Latin-1 are done here because labels are mostly made of them.
char32_t lower_case(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  // Latin-1 capitals U+00C0 to U+00DE sit 32 below their small forms, except the multiplication
  // sign U+00D7; example: É U+00C9 becomes é U+00E9.
  if (c <= 0xFF) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 32 : c;
  // Beyond Latin-1 the code point is re-encoded and lowered by text::to_lower; a result that is
  // not exactly one code point is dropped and the original kept, so the lowered text never changes
  // length.
  std::string one;
  text::append_utf8(one, c);
  const std::u32string lower = decode(text::to_lower(one));
  return lower.size() == 1 ? lower[0] : c;
}

// Letters for telling where a word ends: ASCII ones and the Latin blocks.
bool is_letter(char32_t c) {
  // Extends the word characters with U+00C0 to U+024F (Latin-1 letters and the Latin Extended
  // blocks) minus the multiplication and division signs, so an accented letter continues a word
  // here though is_word_char rejects it.
  return is_word_char(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// A '*' row only matches where a word ends, so "Signataire*" leaves
// "Signataires" alone.
bool ends_a_word(std::u32string_view lower, std::size_t end) {
  // Reaching the end of the text always counts; otherwise a match is refused only when letters sit
  // on both sides. Example: "signataire" in "signataires" ends between e and s, so no match, while
  // in "signataire : nom" it ends before a space and matches.
  if (end == 0 || end >= lower.size()) return true;
  return !(is_letter(lower[end - 1]) && is_letter(lower[end]));
}

struct Alternative {
  std::u32string_view phrase;
  bool open_ended;
  std::string_view label;
};

// The rows split into their alternatives once, in row order.
const std::vector<Alternative>& alternatives() {
  // The local static is built on the first call only; its views point into the constexpr row
  // literals, which last for the whole run.
  static const std::vector<Alternative> all = [] {
    std::vector<Alternative> out;
    for (const PatternRow& row : kPatternRows) {
      std::u32string_view rest = row.alternatives;
      while (true) {
        // Without a '|' find gives npos, substr takes the rest, and the loop stops after pushing
        // that last phrase.
        const std::size_t bar = rest.find(U'|');
        std::u32string_view phrase = rest.substr(0, bar);
        // The trailing '*' is stripped and remembered, so phrases are compared as plain text.
        // Example: "signataire*|signé par" yields "signataire" open-ended and "signé par" exact,
        // both labelled "Signataire".
        const bool open_ended = !phrase.empty() && phrase.back() == U'*';
        if (open_ended) phrase.remove_suffix(1);
        // Pushing in row order keeps first-match-wins valid across the flattened list.
        out.push_back({phrase, open_ended, row.label});
        if (bar == std::u32string_view::npos) break;
        rest.remove_prefix(bar + 1);
      }
    }
    return out;
  }();
  return all;
}

// The relaxation only runs one way: a phrase letter é or à accepts the bare letter in the text,
// but a bare phrase letter does not accept an accented one, and è, ê or ô get no relaxation at
// all.
bool accepts(char32_t phrase_char, char32_t c) {
  switch (phrase_char) {
    case U'é':
      return c == U'é' || c == U'e';
    case U'à':
      return c == U'à' || c == U'a';
    case U'\'':
      return c == U'\'' || c == U'’';
    default:
      return c == phrase_char;
  }
}

// lower must be non-empty because front() is read; pattern_label returns before calling when the
// trimmed text is empty.
bool matches_whole(std::u32string_view lower, const Alternative& alternative) {
  // Most rows fail on the first letter; checking it here saves the call.
  if (alternative.phrase.empty() || !accepts(alternative.phrase.front(), lower.front())) {
    return false;
  }
  // The match is anchored at the start of the text; no later start position is tried.
  const std::size_t end = match_phrase(lower, 0, alternative.phrase);
  if (end == kNoMatch) return false;
  // An exact alternative must consume all the text, an open-ended one only needs to stop at a word
  // end. Example: "téléphone" is exact, so "téléphone du client" does not match that alternative.
  return alternative.open_ended ? ends_a_word(lower, end) : end == lower.size();
}

// Only plain spaces are trimmed, which covers every blank because make_label_text has already
// turned each into a space.
std::u32string_view trim_blanks(std::u32string_view s) {
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// Decodes and then shares the normalising overload below.
LabelText make_label_text(std::string_view utf8) { return make_label_text(decode(utf8)); }

// Blanks are replaced before lowering so both strings hold the same spaces; lower_case keeps one
// code point per input, so an index found in lower points at the same character in text.
LabelText make_label_text(std::u32string text) {
  for (char32_t& c : text) {
    if (is_blank(c)) c = U' ';
  }
  std::u32string lower;
  lower.reserve(text.size());
  for (const char32_t c : text) lower += lower_case(c);
  return {std::move(text), std::move(lower)};
}

// Reverses decode; the code point count reserved is a lower bound on the bytes written.
std::string to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) text::append_utf8(out, c);
  return out;
}

// Only ASCII letters, digits and underscore count, so an accented letter is a non-word character
// for at_word_boundary.
bool is_word_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         c == U'_';
}

// True when exactly one side of pos is a word character; a position past the end has no word
// character on either side and gives false.
bool at_word_boundary(std::u32string_view text, std::size_t pos) {
  const bool before = pos > 0 && pos <= text.size() && is_word_char(text[pos - 1]);
  const bool after = pos < text.size() && is_word_char(text[pos]);
  return before != after;
}

// Returns the index just after the match, or kNoMatch. Example: "cat.~c" matches both "cat.c" and
// "cat. c", and "marque~/~modèle" matches "marque/modèle" and "marque / modèle".
std::size_t match_phrase(std::u32string_view lower, std::size_t pos, std::u32string_view phrase) {
  for (const char32_t p : phrase) {
    if (p == U' ' || p == U'~') {
      const std::size_t start = pos;
      while (pos < lower.size() && lower[pos] == U' ') ++pos;
      // A space in the phrase that finds no blank fails, while '~' passes through with none.
      if (p == U' ' && pos == start) return kNoMatch;
      continue;
    }
    // Running out of text before the phrase ends fails, so a match never reads past the end.
    if (pos >= lower.size() || !accepts(p, lower[pos])) return kNoMatch;
    ++pos;
  }
  return pos;
}

// Every start position is tried with no word-boundary check, so "pin" is found inside "épinglé";
// an empty text contains nothing, not even an empty phrase.
bool contains_phrase(std::u32string_view lower, std::u32string_view phrase) {
  for (std::size_t pos = 0; pos < lower.size(); ++pos) {
    if (match_phrase(lower, pos, phrase) != kNoMatch) return true;
  }
  return false;
}

std::optional<std::string_view> pattern_label(std::string_view base_text) {
  return pattern_label(make_label_text(base_text));
}

std::optional<std::string_view> pattern_label(const LabelText& base_text) {
  // Trimming and matching use only the lowered copy; the original text is not consulted here.
  const std::u32string_view lower = trim_blanks(base_text.lower);
  if (lower.empty()) return std::nullopt;
  // The first matching alternative wins. Example: "date de fin de l'assurance" meets the exact
  // "Fin assurance" alternative before the later open-ended "date de fin*" one, which would also
  // match it.
  for (const Alternative& alternative : alternatives()) {
    if (matches_whole(lower, alternative)) return alternative.label;
  }
  // No match, including a text made only of blanks, gives nullopt.
  return std::nullopt;
}

}  // namespace solvane::modules::labels
