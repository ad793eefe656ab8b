// Paths to and from the UTF-8 text used everywhere else. A narrow string is
// read in the ANSI code page on Windows, so "résumé" would not survive a
// round trip: paths go through std::u8string instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace solvane {

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

inline std::string utf8_from_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace solvane
