/*
 * Turns a name given by the manifest into the installer's saved file name. It applies the shared
 * file-name cleaning with the installer default, then appends ".exe" after a case-insensitive
 * check.
 */
#include "updates/installer_name.hpp"

#include <algorithm>

#include "commands/file_names.hpp"

namespace solvane::host::updates {

std::string installer_file_name(std::string_view requested) {
  std::string name = clean_name(requested, kDefaultInstallerName);
  std::string lower = name;
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  // Only ASCII A–Z are lowered for the check, so "Setup.EXE" keeps its name while "x.apk" becomes
  // "x.apk.exe".
  if (!lower.ends_with(".exe")) name += ".exe";
  return name;
}

}  // namespace solvane::host::updates
