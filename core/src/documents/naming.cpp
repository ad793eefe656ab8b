/*
 * Builds report references and PDF file names from fixed heads, kDocumentPrefix and the
 * orientation key. Module file names can carry a millisecond instant so that repeated saves
 * differ.
 */
#include "solvane/documents/naming.hpp"

#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

constexpr std::string_view kPdfExtension = ".pdf";
constexpr std::string_view kBlankFormBase = "fiche-vierge-";

std::string_view reference_head(Report r) {
  switch (r) {
    case Report::Synthese:
      return "SYN-";
    case Report::Journal:
      return "AUD-";
    case Report::Equipe:
      return "EQP-";
  }
  // Reached only for a value outside the enum, and then the head is empty.
  return {};
}

std::string_view file_head(Report r) {
  switch (r) {
    case Report::Synthese:
      return "Synthese-";
    case Report::Journal:
      return "Journal-Audit-SHA256-";
    case Report::Equipe:
      return "Equipe-WiFi-";
  }
  return {};
}

}  // namespace

std::string report_reference(Report r) {
  // For the journal this gives "AUD-" followed by the prefix, which the tests show as "AUD-SLV".
  return std::string(reference_head(r)).append(kDocumentPrefix);
}

// The prefix is lowercased here, so the journal in landscape gives
// "Journal-Audit-SHA256-slv-landscape.pdf".
std::string report_file_name(Report r, Orientation o) {
  return std::string(file_head(r))
      .append(text::to_lower(kDocumentPrefix))
      .append("-")
      .append(key_of(o))
      .append(kPdfExtension);
}

std::string module_file_name(std::string_view module_id, DocumentType t, Orientation o,
                             std::optional<long long> now_ms) {
  // Only blank forms get the "fiche-vierge-" head.
  std::string name = t == DocumentType::Vierge ? std::string(kBlankFormBase) : std::string();
  name.append(module_id).append("-").append(key_of(o));
  // The instant keeps two saves of the same document apart.
  if (now_ms) name.append("-").append(std::to_string(*now_ms));
  return name.append(kPdfExtension);
}

std::string default_file_name(Orientation o) {
  return std::string("document-veldor-").append(key_of(o)).append(kPdfExtension);
}

}  // namespace solvane::documents
