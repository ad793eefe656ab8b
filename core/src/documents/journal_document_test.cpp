/*
 * Checks journal_document against synthetic journals. It covers the row cap, the order and content
 * of the cells, the fixed document fields, and how the subtitle is chosen.
 */
#include "solvane/documents/journal_document.hpp"

#include <gtest/gtest.h>

namespace solvane::documents {
namespace {

// Rows differ only in the index at the end of the target, so the tests can tell which input ended
// up on which line. The hash is 64 'a's, so its 16-character cut is easy to predict.
std::vector<JournalRow> journal(std::size_t n) {
  std::vector<JournalRow> rows;
  for (std::size_t i = 0; i < n; ++i) {
    rows.push_back({"2026-11-20T08:15:30.123Z", "proprietaire", "CREATION",
                    "menages_adherents_quartier:" + std::to_string(i), std::string(64, 'a')});
  }
  return rows;
}

// From 200 entries, row 0 is input 0 and row 79 is input 79, which shows the first 80 are kept in
// input order. The reference "AUD-SLV" is the journal head followed by kDocumentPrefix.
TEST(DocumentJournal, ListsTheEightyNewestWithShortFingerprints) {
  const A4Document doc =
      journal_document(journal(200), "", Structure{}, "20/11/2026", Orientation::Landscape);
  EXPECT_EQ(doc.titre, "Journal d'audit chaîné SHA-256");
  EXPECT_EQ(doc.reference, "AUD-SLV");
  EXPECT_EQ(doc.sous_titre, "80 opération(s) horodatées et scellées");
  ASSERT_EQ(doc.lignes.size(), 80U);
  EXPECT_EQ(doc.lignes[0],
            (std::vector<std::string>{"2026-11-20 08:15:30", "proprietaire", "CREATION",
                                      "menages_adherents_quartier:0", "aaaaaaaaaaaaaaaa"}));
  EXPECT_EQ(doc.lignes[79][3], "menages_adherents_quartier:79");
  EXPECT_EQ(doc.alignements, std::vector<HAlign>(5, HAlign::Left));
  EXPECT_TRUE(doc.signable);
}

// An empty verification line gives a count, even for zero entries. Any non-empty line is copied as
// it is, whatever the number of entries.
TEST(DocumentJournal, SubtitleIsTheLastVerification) {
  struct Case {
    std::size_t entries;
    const char* verification;
    const char* subtitle;
  };
  const Case cases[] = {
      {3, "", "3 opération(s) horodatées et scellées"},
      {0, "", "0 opération(s) horodatées et scellées"},
      {3, "Chaîne SHA-256 intacte (200 entrées).", "Chaîne SHA-256 intacte (200 entrées)."},
      {3, "Anomalie détectée à l'index 7.", "Anomalie détectée à l'index 7."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(journal_document(journal(c.entries), c.verification, Structure{}, "20/11/2026",
                               Orientation::Landscape)
                  .sous_titre,
              c.subtitle);
  }
}

}  // namespace
}  // namespace solvane::documents
