/*
 * Table-driven checks of address acceptance, installer naming and the SHA-256 helper, using a
 * fixed host instead of the build's own service host.
 */
#include "updates/update_service.hpp"

#include <gtest/gtest.h>

#include "updates/installer_name.hpp"
#include "updates/sha256.hpp"

namespace solvane::host::updates {
namespace {

constexpr std::string_view kHost = "veldor.com";

TEST(UpdateAddresses, ManifestPrefixesAreExactAndCaseSensitive) {
  // The refusals cover the scheme or host in another letter case, a foreign host, the host as the
  // start of another domain, an explicit port, another API version and the bare root.
  const struct {
    std::string_view url;
    bool allowed;
  } cases[] = {
      {"https://www.veldor.com/wp-json/veldor/v2/update/manifest?app=solvane&current=2.1.0", true},
      {"https://veldor.com/wp-json/veldor/v2/update/manifest", true},
      {"https://www.veldor.com/index.php?rest_route=/veldor/v2/update/manifest&app=solvane", true},
      {"https://veldor.com/index.php?rest_route=/veldor/v2/update/manifest", true},
      {"http://www.veldor.com/wp-json/veldor/v2/update/manifest", false},
      {"HTTPS://www.veldor.com/wp-json/veldor/v2/update/manifest", false},
      {"https://www.Veldor.com/wp-json/veldor/v2/update/manifest", false},
      {"https://exemple.org/wp-json/veldor/v2/update/manifest", false},
      {"https://veldor.com.exemple.org/wp-json/veldor/v2/update/manifest", false},
      {"https://veldor.com:8443/wp-json/veldor/v2/update/manifest", false},
      {"https://veldor.com/wp-json/veldor/v1/update/manifest", false},
      {"https://veldor.com/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manifest_address_allowed(c.url, kHost), c.allowed) << c.url;
  }
}

TEST(UpdateAddresses, InstallerMustLieOnTheService) {
  // Acceptance hinges on the slash right after the host. The host with no path, followed by "@",
  // or appearing only as a later path segment is refused.
  const struct {
    std::string_view url;
    bool allowed;
  } cases[] = {
      {"https://veldor.com/telechargements/VELDOR_solvane_v2.2.0.exe", true},
      {"https://www.veldor.com/x", true},
      {"https://veldor.com/", true},
      {"https://veldor.com", false},
      {"https://veldor.com.exemple.org/x.exe", false},
      {"https://veldor.com@exemple.org/x.exe", false},
      {"http://veldor.com/x.exe", false},
      {"https://exemple.org/veldor.com/x.exe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(download_address_allowed(c.url, kHost), c.allowed) << c.url;
  }
}

TEST(UpdateAddresses, NoServiceHostAllowsNothing) {
  EXPECT_FALSE(manifest_address_allowed("https:///wp-json/veldor/v2/update/manifest", ""));
  EXPECT_FALSE(download_address_allowed("https:///", ""));
}

TEST(InstallerName, FollowsTheNameRuleAndEndsInExe) {
  // The ".exe" check ignores letter case, so "Setup.EXE" is kept unchanged, while ".apk" gets
  // ".exe" appended. Some names fall back to the installer default, as the shared cleaning rule
  // decides.
  const struct {
    std::string_view given;
    std::string_view saved;
  } cases[] = {
      {"Mise a jour Solvane é", "Mise a jour Solvane _.exe"},
      {"VELDOR_solvane_v2.2.0.exe", "VELDOR_solvane_v2.2.0.exe"},
      {"Setup.EXE", "Setup.EXE"},
      {"setup.Exe", "setup.Exe"},
      {"", "veldor-update-setup.exe"},
      {"   ", "veldor-update-setup.exe"},
      {"..\\..\\Windows\\evil.exe", "veldor-update-setup.exe"},
      {"a..b.exe", "veldor-update-setup.exe"},
      {"../setup.exe", "_setup.exe"},
      {".cache.", "cache.exe"},
      {"VELDOR_solvane_v2.2.0.apk", "VELDOR_solvane_v2.2.0.apk.exe"},
      {"dossier/setup", "dossier_setup.exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installer_file_name(c.given), c.saved) << c.given;
  }
}

TEST(Sha256, GivesLowerCaseHexOfKnownVectors) {
  // Both are well-known SHA-256 test values, and whichever backend is built must give them in
  // lower case.
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace solvane::host::updates
