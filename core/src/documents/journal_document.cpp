/*
 * Builds the A4 document for the audit journal. Rows arrive newest first and are capped at
 * kJournalDocumentRows. Each row becomes five left-aligned cells: a readable UTC instant, the
 * user, the action, the target, and a shortened SHA-256 fingerprint. The subtitle is the caller's
 * verification line, or a count of rows when that line is empty. The reference comes from
 * report_reference for the journal report.
 */
#include "solvane/documents/journal_document.hpp"

#include <algorithm>

#include "solvane/documents/naming.hpp"

namespace solvane::documents {
namespace {

constexpr std::size_t kInstantCharacters = 19;  // "2026-11-20 08:15:30"
// Only the first 16 characters of each chained hash are printed, so the column stays narrow.
constexpr std::size_t kFingerprintDigits = 16;

// The instant as the journal screen writes it.
std::string instant(std::string_view iso) {
  // Replaces the first 'T' of the ISO form with a space, then cuts to 19 code points. For example,
  // "2026-11-20T08:15:30.123Z" becomes "2026-11-20 08:15:30", which drops the milliseconds and the
  // zone letter.
  std::string s(iso);
  if (const auto t = s.find('T'); t != std::string::npos) s[t] = ' ';
  return first_characters(s, kInstantCharacters);
}

}  // namespace

A4Document journal_document(const std::vector<JournalRow>& newest_first,
                            std::string_view verification_line, const Structure& structure,
                            std::string_view today, Orientation orientation) {
  // Only the first rows of the vector are kept, in the order given. The test expects 80 rows out
  // of 200.
  const std::size_t rows = std::min(newest_first.size(), kJournalDocumentRows);
  A4Document doc;
  doc.titre = "Journal d'audit chaîné SHA-256";
  // The count uses the capped number, not the size of the input.
  doc.sous_titre = verification_line.empty()
                       ? std::to_string(rows) + " opération(s) horodatées et scellées"
                       : std::string(verification_line);
  doc.reference = report_reference(Report::Journal);
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = true;
  doc.orientation = orientation;
  doc.entetes = {"Horodatage UTC", "Utilisateur", "Action", "Cible", "Empreinte SHA-256"};
  // There is one alignment per header, so the two vectors keep the same length.
  doc.alignements.assign(doc.entetes.size(), HAlign::Left);
  for (std::size_t i = 0; i < rows; ++i) {
    const JournalRow& e = newest_first[i];
    doc.lignes.push_back({instant(e.horodatage), e.utilisateur, e.action, e.cible,
                          first_characters(e.hash_courant, kFingerprintDigits)});
  }
  return doc;
}

}  // namespace solvane::documents
