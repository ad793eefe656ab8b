/*
 * Tests team_status: the header fields, the fixed columns and alignments, the row built for each
 * account, and the stopped-server subtitle.
 */
#include "solvane/documents/team_status.hpp"

#include <gtest/gtest.h>

namespace solvane::documents {
namespace {

TEST(DocumentTeamStatus, OneRowPerAccount) {
  // By the expected rows, the fifth value is the active flag and the sixth the first-access flag.
  // The owner shows "—" whatever its flag, and the inactive account shows "Révoqué".
  const std::vector<TeamAccount> accounts = {
      {"president", "Hilaire Mabiala", "proprietaire", "Propriétaire", true, false},
      {"odile", "Odile Nkounkou", "gestionnaire", "Gestionnaire", true, true},
      {"firmin", "Firmin Okemba", "lecteur", "Lecteur", false, false},
  };
  const A4Document doc = team_status(accounts, "http://192.168.1.20:47820", Structure{},
                                     "20/11/2026", Orientation::Portrait);
  EXPECT_EQ(doc.titre, "État des accès d'équipe & partage Wi-Fi local");
  EXPECT_EQ(doc.sous_titre, "Serveur Wi-Fi actif : http://192.168.1.20:47820");
  EXPECT_EQ(doc.reference, "EQP-SLV");
  EXPECT_EQ(doc.entetes, (std::vector<std::string>{"Identifiant", "Nom complet", "Rôle",
                                                   "Premier accès", "Statut"}));
  EXPECT_EQ(doc.alignements, (std::vector<HAlign>{HAlign::Left, HAlign::Left, HAlign::Center,
                                                  HAlign::Center, HAlign::Center}));
  EXPECT_EQ(doc.lignes, (std::vector<std::vector<std::string>>{
                            {"president", "Hilaire Mabiala", "Propriétaire", "—", "Actif"},
                            {"odile", "Odile Nkounkou", "Gestionnaire", "À personnaliser", "Actif"},
                            {"firmin", "Firmin Okemba", "Lecteur", "Personnalisé", "Révoqué"}}));
  // An empty address gives the stopped subtitle; an empty account list is also accepted.
  EXPECT_EQ(team_status({}, "", Structure{}, "20/11/2026", Orientation::Portrait).sous_titre,
            "Serveur Wi-Fi local arrêté");
}

}  // namespace
}  // namespace solvane::documents
