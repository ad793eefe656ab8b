// The application's name on its documents, document references and the
// names of the PDF files it writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

inline constexpr std::string_view kApplicationName = "VELDOR Solvane Pro";
inline constexpr std::string_view kApplicationVersion = "2.1.0";
// Prefix of report references ("SYN-SLV") and, in lower case, of their files.
inline constexpr std::string_view kDocumentPrefix = "SLV";

// The documents the shell prints on its own.
enum class Report { Synthese, Journal, Equipe };

// "SYN-SLV", "AUD-SLV", "EQP-SLV".
std::string report_reference(Report r);
// "Synthese-slv-portrait.pdf", "Journal-Audit-SHA256-slv-landscape.pdf", ...
std::string report_file_name(Report r, Orientation o);

// A module screen's PDF: "<base>-<orientation>-<now_ms>.pdf" when saved, or
// "<base>-<orientation>.pdf" when shared (no instant); the base is the module
// id, or "fiche-vierge-<module id>" for a blank form.
std::string module_file_name(std::string_view module_id, DocumentType t, Orientation o,
                             std::optional<long long> now_ms);

// The shared file's name when the caller gives none.
std::string default_file_name(Orientation o);

}  // namespace solvane::documents
