/*
 * Table tests pinning the cleaning of names and the base64 decoding against fixed inputs and
 * expected outputs.
 */
#include "commands/file_names.hpp"

#include <gtest/gtest.h>

namespace solvane::host {
namespace {

TEST(FileNames, NameRule) {
  // Each pair is input then expected result, with "document-veldor.pdf" as fallback; in
  // "N°/12.csv" the two-byte character and the slash each become one "_", and "../../etc/passwd"
  // falls back because "_.._etc_passwd" still holds "..".
  const std::pair<const char*, const char*> cases[] = {
      {"rapport.pdf", "rapport.pdf"},
      {"   ", "document-veldor.pdf"},
      {"...", "document-veldor.pdf"},
      {"", "document-veldor.pdf"},
      {"a..b.pdf", "document-veldor.pdf"},
      {"fiche.2026.pdf", "fiche.2026.pdf"},
      {".cache.pdf", "cache.pdf"},
      {"é.pdf", "_.pdf"},
      {"N°/12.csv", "N__12.csv"},
      {"..\\secret", "_secret"},
      {"../../etc/passwd", "document-veldor.pdf"},
      {"  Reçu Mabiala  .pdf ", "Re_u Mabiala  .pdf"},
      {"fichier.", "fichier"},
      {"😀.pdf", "_.pdf"},
      {"\xC3.pdf", "_.pdf"},  // a cut UTF-8 sequence is one character too
      {"tab\there", "tab_here"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(clean_name(in, "document-veldor.pdf"), out) << in;
  EXPECT_EQ(clean_name("", "VELDOR"), "VELDOR");
  EXPECT_EQ(clean_name("VELDOR Solvane Pro", "VELDOR"), "VELDOR Solvane Pro");
}

TEST(FileNames, Base64Rule) {
  // nullopt marks invalid input; "TWE=ignored!!" succeeds because decoding stops at "=" before the
  // "!" characters are seen.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"", std::string()},
      {"TWE=", std::string("Ma")},
      {"TWE", std::string("Ma")},
      {"TWFu", std::string("Man")},
      {"TWE=ignored!!", std::string("Ma")},
      {"/w==", std::string("\xFF")},
      {"+/+/", std::string("\xFB\xFF\xBF")},
      {"TW E=", std::nullopt},
      {"TWE-", std::nullopt},
      {"TWE_", std::nullopt},
      {"TWE\n", std::nullopt},
      {"T", std::string()},  // leftover bits are dropped
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decode_base64(in), out) << in;
}

}  // namespace
}  // namespace solvane::host
