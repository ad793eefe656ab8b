/*
 * Checks record_card and its helpers against catalogue modules and their example records. It
 * covers the amount written in words, which modules count as financial, the card pairs and labels,
 * and the choice of reference.
 */
#include "solvane/documents/record_card.hpp"

#include <gtest/gtest.h>

#include "solvane/modules/amounts.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::documents {
namespace {

using modules::module_by_id;

// All cards here are built in portrait with a fixed date, in FCFA unless the test says otherwise.
A4Document card(std::string_view module_id, const Record& r, std::string_view currency = "FCFA") {
  return record_card(module_by_id(module_id), r, Structure{}, currency, "20/11/2026",
                     Orientation::Portrait);
}

TEST(DocumentRecordCard, FinancialCardWritesOutTheAmountPaid) {
  struct Case {
    Value attendu;
    Value verse;
    const char* currency;
    std::optional<std::string> words;
  };
  // The cases are: a paid amount of 15000; the text "15 000", which still reads as a number;
  // nothing paid, which falls back to the amount due; and both amounts blank, which gives no
  // words.
  const Case cases[] = {
      {20000, 15000, "FCFA", modules::amount_in_words(15000, "FCFA")},
      {20000, "15 000", "CDF", "Quinze mille francs congolais"},
      {20000, 0, "FCFA", "Vingt mille francs CFA"},  // nothing paid: the amount due
      {"", "", "FCFA", std::nullopt},
  };
  for (const Case& c : cases) {
    Record r = module_by_id("module5").exemples[0];
    r.set("montant_attendu", c.attendu);
    r.set("montant_verse", c.verse);
    // reste_a_payer is blanked in every case, so it cannot supply the figure.
    r.set("reste_a_payer", "");
    EXPECT_EQ(card("module5", r, c.currency).mention_somme_en_lettres, c.words) << c.currency;
  }
  EXPECT_EQ(modules::amount_in_words(15000, "FCFA"), "Quinze mille francs CFA");
}

TEST(DocumentRecordCard, OnlyMoneyDocumentsCarryAmountInWords) {
  // Among the catalogue's example cards, only module5 gets an amount in words.
  for (const auto& m : modules::catalogue()) {
    const A4Document doc = card(m.id, m.exemples[0]);
    EXPECT_EQ(doc.mention_somme_en_lettres.has_value(), m.id == "module5") << m.id;
  }
  // The title alone can make a document financial.
  EXPECT_TRUE(is_financial_document(module_by_id("module1"), "Reçu de cotisation"));
  EXPECT_TRUE(is_financial_document(module_by_id("module1"), "QUITTANCE"));
  EXPECT_FALSE(is_financial_document(module_by_id("module1"), "Ménage ou adhérent"));
}

TEST(DocumentRecordCard, PairsFollowFieldsWithOptimisedLabels) {
  Record r = module_by_id("module1").exemples[0];
  // chef_menage is set to 49 characters, one over the 48-character threshold.
  r.set("chef_menage", std::string(49, 'x'));
  const A4Document doc = card("module1", r);
  // Module1 has ten fields, so the card has ten pairs in field order.
  ASSERT_EQ(doc.paires_fiche.size(), 10U);
  const CardPair& amount = doc.paires_fiche[7];
  EXPECT_EQ(amount, (CardPair{.libelle = "Forfait mensuel (FCFA)",
                              .valeur = "2 000 FCFA",
                              .est_montant = true,
                              .pleine_largeur = false}));
  EXPECT_EQ(doc.paires_fiche[6].valeur, "6");
  EXPECT_TRUE(doc.paires_fiche[2].pleine_largeur);  // a value of 49 characters
  EXPECT_FALSE(doc.paires_fiche[1].pleine_largeur);
  EXPECT_TRUE(doc.paires_fiche[9].pleine_largeur);  // the notes
  EXPECT_EQ(doc.titre, "Ménage ou adhérent");
  EXPECT_EQ(doc.sous_titre,
            "Ménages, Parcelles & Adhérents — Document officiel Portrait (A4 vertical)");
  EXPECT_TRUE(doc.entetes.empty());
  EXPECT_TRUE(doc.signable);
}

// Uses num_parcelle as module1's first column and id as the fallback.
TEST(DocumentRecordCard, ReferenceIsTheFirstColumnElseTheIdStart) {
  struct Case {
    Value first;
    Value id;
    std::optional<std::string> reference;
  };
  // The cases cover a plain first column, a blank first column that falls back to the id cut to 8
  // code points, an id shorter than 8 code points kept whole, and nothing at all, which gives
  // nullopt.
  const Case cases[] = {
      {"PAR-B2-014", "0f8b2c1e-aaaa", "PAR-B2-014"},
      {"  ", "0f8b2c1e-aaaa", "0f8b2c1e"},
      {Value(), "ex-module1-1", "ex-modul"},
      {Value(), "é12", "é12"},
      {Value(), Value(), std::nullopt},
  };
  for (const Case& c : cases) {
    Record r;
    r.set("num_parcelle", c.first);
    r.set("id", c.id);
    EXPECT_EQ(record_reference(module_by_id("module1"), r), c.reference);
  }
}

}  // namespace
}  // namespace solvane::documents
