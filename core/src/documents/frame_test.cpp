/*
 * Checks the frame's header lines, its logo rule, the signature block across city, title, name and
 * image cases, and the amount-in-words line on an unsigned document.
 */
#include "solvane/documents/frame.hpp"

#include <gtest/gtest.h>

namespace solvane::documents {
namespace {

constexpr const char* kLogo = "data:image/png;base64,AAAA";
constexpr const char* kSignature = "data:image/png;base64,BBBB";

TEST(DocumentFrame, HeaderLines) {
  A4Document doc;
  doc.titre = "Opération citoyenne";
  doc.reference = "ENT-2026-0001";
  doc.structure.niveaux = {"Arrondissement 3", "Quartier 31"};
  // The logo appears only once afficher_logo is set, which the end of this test does.
  doc.structure.logo_data_url = kLogo;  // stored, but not shown
  const DocumentFrame f = document_frame(doc, "20/11/2026");
  // "Mon Entreprise" and the first two right-hand lines come from the default profile, which this
  // test leaves unchanged.
  EXPECT_EQ(f.header_left,
            (std::vector<std::string>{"Mon Entreprise", "Arrondissement 3", "Quartier 31"}));
  EXPECT_EQ(f.logo, std::nullopt);
  EXPECT_EQ(f.header_right,
            (std::vector<std::string>{"République du Congo", "Devise : FCFA (XAF)",
                                      "Réf. : ENT-2026-0001", "Date : 20/11/2026"}));
  EXPECT_EQ(f.title, "OPÉRATION CITOYENNE");
  EXPECT_EQ(f.format_line, "Format : A4 Portrait");
  doc.structure.afficher_logo = true;
  // The empty today makes no difference here because the logo rule does not depend on the date.
  EXPECT_EQ(document_frame(doc, "").logo, kLogo);
}

TEST(DocumentFrame, SignatureBlock) {
  struct Case {
    const char* city;
    const char* title;
    const char* name;
    bool affix_signature;
    SignatureBlock expected;
  };
  // The first case takes the placeholder city and no signatory. The second imports the signature,
  // so the note changes to "Signature importée". The third shows a name with no title and no
  // joining space.
  const Case cases[] = {
      {"",
       "",
       "",
       false,
       {"Fait à ________, le 01/12/2026", "Le Responsable", {}, {}, "Signature et cachet", {}}},
      {"Kinshasa",
       "M.",
       "Hilaire Mabiala",
       true,
       {"Fait à Kinshasa, le 01/12/2026",
        "Le Responsable",
        kSignature,
        {},
        "Signature importée",
        "M. Hilaire Mabiala"}},
      {"Brazzaville",
       "",
       "Odile",
       false,
       {"Fait à Brazzaville, le 01/12/2026",
        "Le Responsable",
        {},
        {},
        "Signature et cachet",
        "Odile"}},
  };
  for (const Case& c : cases) {
    A4Document doc;
    doc.date_document = "01/12/2026";
    doc.structure.ville_signature = c.city;
    doc.structure.signataire_titre = c.title;
    doc.structure.signataire_nom = c.name;
    doc.structure.apposer_signature = c.affix_signature;
    doc.structure.signature_data_url = kSignature;
    // The stamp is wanted but has no data URL, so every case expects no stamp image.
    doc.structure.apposer_cachet = true;  // wanted, but no stamp stored
    const auto s = document_frame(doc, "20/11/2026").signature;
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->place_and_date, c.expected.place_and_date);
    EXPECT_EQ(s->function, c.expected.function);
    EXPECT_EQ(s->signature_image, c.expected.signature_image);
    EXPECT_EQ(s->stamp_image, std::nullopt);
    EXPECT_EQ(s->note, c.expected.note);
    EXPECT_EQ(s->signatory, c.expected.signatory);
  }
}

TEST(DocumentFrame, UnsignedDocumentAndAmountInWords) {
  A4Document doc;
  doc.signable = false;
  doc.mention_somme_en_lettres = "Quinze mille francs CFA";
  const DocumentFrame f = document_frame(doc, "20/11/2026");
  EXPECT_FALSE(f.signature.has_value());
  // The document has no date, so the right header falls back to the date passed as today.
  EXPECT_EQ(f.header_right.back(), "Date : 20/11/2026");  // today when the date is missing
  ASSERT_TRUE(f.amount_in_words.has_value());
  // The caption and the words join into one sentence, with a full stop added after the words.
  EXPECT_EQ(f.amount_in_words->caption + f.amount_in_words->words,
            "Arrêté le présent document à la somme de : Quinze mille francs CFA.");
}

}  // namespace
}  // namespace solvane::documents
