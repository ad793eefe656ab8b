/*
 * Checks each file-name builder against exact expected names, and checks that the instant suffix
 * keeps saves apart.
 */
#include "solvane/documents/naming.hpp"

#include <gtest/gtest.h>

namespace solvane::documents {
namespace {

// These cases cover a name with an instant, one without (nullopt), the blank-form head, each
// report head with the lowercased prefix, and the default name.
TEST(DocumentNaming, FileNames) {
  const std::pair<std::string, const char*> cases[] = {
      {module_file_name("module1", DocumentType::Fiche, Orientation::Portrait, 1763626530123),
       "module1-portrait-1763626530123.pdf"},
      {module_file_name("module2", DocumentType::Liste, Orientation::Landscape, std::nullopt),
       "module2-landscape.pdf"},
      {module_file_name("module3", DocumentType::Vierge, Orientation::Landscape, 5),
       "fiche-vierge-module3-landscape-5.pdf"},
      {report_file_name(Report::Synthese, Orientation::Portrait), "Synthese-slv-portrait.pdf"},
      {report_file_name(Report::Journal, Orientation::Landscape),
       "Journal-Audit-SHA256-slv-landscape.pdf"},
      {report_file_name(Report::Equipe, Orientation::Portrait), "Equipe-WiFi-slv-portrait.pdf"},
      {default_file_name(Orientation::Landscape), "document-veldor-landscape.pdf"},
  };
  // Each pair is compared on its own, so one wrong name does not hide the others.
  for (const auto& [name, expected] : cases) EXPECT_EQ(name, expected);
  // Two saves within one second keep distinct names.
  EXPECT_NE(module_file_name("module1", DocumentType::Fiche, Orientation::Portrait, 1000),
            module_file_name("module1", DocumentType::Fiche, Orientation::Portrait, 1001));
}

}  // namespace
}  // namespace solvane::documents
