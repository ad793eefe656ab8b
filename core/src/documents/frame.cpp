/*
 * Derives the printed frame of an A4 document from its organisation profile: left header lines,
 * optional logo, right header lines, format line, upper-cased title, optional amount-in-words line
 * and, for signable documents only, a signature block. The document's own date is used everywhere
 * when set; otherwise today's date is used.
 */
#include "solvane/documents/frame.hpp"

#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

// Room to write the city by hand.
constexpr std::string_view kNoCity = "________";
constexpr std::string_view kDefaultFunction = "Le Responsable";

// Splits on '\n' and strips a trailing '\r' from each line. Empty input gives no lines, but a
// trailing newline gives a final empty line, as "a\nb\n" gives "a", "b", "".
std::vector<std::string> lines_of(std::string_view s) {
  std::vector<std::string> lines;
  if (s.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find('\n', start);
    std::string_view line = s.substr(start, end == std::string_view::npos ? s.npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// An image is kept only when it is wanted, present and non-empty.
std::optional<std::string> image_if(bool wanted, const std::optional<std::string>& data_url) {
  if (!wanted || !data_url || data_url->empty()) return std::nullopt;
  return data_url;
}

SignatureBlock signature_block(const Structure& s, std::string_view date) {
  SignatureBlock b;
  // A city of blanks counts as missing, but a city that is kept is used untrimmed.
  const std::string_view city =
      text::trim(s.ville_signature).empty() ? kNoCity : std::string_view(s.ville_signature);
  b.place_and_date = "Fait à " + std::string(city) + ", le " + std::string(date);
  b.function = text::trim(s.signataire_fonction).empty() ? std::string(kDefaultFunction)
                                                         : s.signataire_fonction;
  b.signature_image = image_if(s.apposer_signature, s.signature_data_url);
  b.stamp_image = image_if(s.apposer_cachet, s.cachet_data_url);
  // The note tells whether at least one image was imported or both must be applied by hand.
  b.note = b.signature_image || b.stamp_image ? "Signature importée" : "Signature et cachet";
  // Trimming absorbs the joining space, so a missing title gives just the name, and both missing
  // gives no signatory.
  const std::string name = std::string(text::trim(s.signataire_titre + " " + s.signataire_nom));
  if (!name.empty()) b.signatory = name;
  return b;
}

}  // namespace

DocumentFrame document_frame(const A4Document& doc, std::string_view today) {
  const Structure& s = doc.structure;
  const std::string date = doc.date_document.empty() ? std::string(today) : doc.date_document;
  DocumentFrame f;
  f.header_left.push_back(s.nom_organisme);
  f.header_left.insert(f.header_left.end(), s.niveaux.begin(), s.niveaux.end());
  f.logo = image_if(s.afficher_logo, s.logo_data_url);
  f.header_right = lines_of(s.mentions_droite);
  // An empty reference adds no line, just as a missing one.
  if (doc.reference && !doc.reference->empty())
    f.header_right.push_back("Réf. : " + *doc.reference);
  f.header_right.push_back("Date : " + date);
  f.format_line = "Format : " + std::string(geometry(doc.orientation).short_label);
  f.title = text::to_upper(doc.titre);
  if (doc.mention_somme_en_lettres && !doc.mention_somme_en_lettres->empty()) {
    f.amount_in_words = AmountInWordsLine{
        .caption = "Arrêté le présent document à la somme de : ",
        .words = *doc.mention_somme_en_lettres + ".",
    };
  }
  if (doc.signable) f.signature = signature_block(s, date);
  return f;
}

}  // namespace solvane::documents
