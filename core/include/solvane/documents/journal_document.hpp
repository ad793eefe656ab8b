// The audit journal as a printable document: the loaded entries, newest
// first, with the start of each fingerprint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

// Most entries a journal document lists, as many as the journal screen loads.
inline constexpr std::size_t kJournalDocumentRows = 80;

struct JournalRow {
  std::string horodatage;  // ISO instant, UTC
  std::string utilisateur;
  std::string action;
  std::string cible;
  std::string hash_courant;
};

// `verification_line` is the result of the last verification, empty when
// none was run.
A4Document journal_document(const std::vector<JournalRow>& newest_first,
                            std::string_view verification_line, const Structure& structure,
                            std::string_view today, Orientation orientation);

}  // namespace solvane::documents
