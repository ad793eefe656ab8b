// The texts around a document's content that the viewer, the PDF and the
// print page all show the same way: header, amount in words, signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

struct SignatureBlock {
  std::string place_and_date;  // "Fait à Brazzaville, le 20/11/2026"
  std::string function;        // "Le Responsable" when none is set
  std::optional<std::string> signature_image;
  std::optional<std::string> stamp_image;
  std::string note;  // "Signature importée" under images, else "Signature et cachet"
  std::optional<std::string> signatory;  // "<title> <name>" when either is set
};

struct AmountInWordsLine {
  std::string caption;  // "Arrêté le présent document à la somme de : "
  std::string words;    // the amount in words and a full stop
};

struct DocumentFrame {
  std::vector<std::string> header_left;   // organisation name, then its levels
  std::optional<std::string> logo;        // only when the profile shows it
  std::vector<std::string> header_right;  // mentions, "Réf. : ...", "Date : ..."
  std::string format_line;                // "Format : A4 Portrait", the viewer's extra line
  std::string title;                      // in capitals
  std::optional<AmountInWordsLine> amount_in_words;
  std::optional<SignatureBlock> signature;
};

// `today` stands in for a missing document date.
DocumentFrame document_frame(const A4Document& doc, std::string_view today);

}  // namespace solvane::documents
