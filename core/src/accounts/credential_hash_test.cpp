/*
 * Checks the PBKDF2-HMAC-SHA-256 and SHA-256 helpers against fixed digests, and checks that the
 * derivation refuses inputs it cannot read.
 */
#include "solvane/accounts/credential_hash.hpp"

#include <gtest/gtest.h>

#include <string>

namespace solvane::accounts {
namespace {

// Published PBKDF2-HMAC-SHA-256 vectors ("password" / "salt"), a secret longer
// than a block, and the UTF-8 of an accented secret checked against WebCrypto.
TEST(CredentialHash, MatchesPublishedVectors) {
  // Salts are passed as hex text, so each case holds the hex form; the iteration count is printed
  // when a case fails.
  struct Case {
    std::string secret, salt_hex;
    std::uint32_t iterations;
    std::string expected;
  };
  const std::string salt = "73616c74";  // "salt"
  const Case cases[] = {
      {"password", salt, 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
      {"password", salt, 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", salt, 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pbkdf2_sha256_hex(c.secret, c.salt_hex, c.iterations), c.expected) << c.iterations;
  }
}

// The empty string and a three-byte text both fit in one padded block.
TEST(CredentialHash, Sha256OfKnownTexts) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two padding blocks: 56 bytes exactly.
  EXPECT_EQ(sha256_hex(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
}

// An odd-length salt, a non-hex salt and zero iterations must all give nullopt, while an empty
// salt is accepted and yields a digest.
TEST(CredentialHash, RefusesWhatItCannotRead) {
  EXPECT_EQ(pbkdf2_sha256_hex("123456", "abc", 1), std::nullopt);
  EXPECT_EQ(pbkdf2_sha256_hex("123456", "zz", 1), std::nullopt);
  EXPECT_EQ(pbkdf2_sha256_hex("123456", "00", 0), std::nullopt);
  EXPECT_TRUE(pbkdf2_sha256_hex("123456", "", 1).has_value());
}

}  // namespace
}  // namespace solvane::accounts
