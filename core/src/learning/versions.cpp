/*
 * Compares version strings by their first three numbers and turns a package identifier into a
 * lowercase dashed slug.
 */
#include "solvane/learning/versions.hpp"

#include <array>
#include <cstdint>

namespace solvane::learning {
namespace {

constexpr std::size_t kCountedParts = 3;
// Parts larger than this compare equal; no release numbers come near it.
constexpr std::uint64_t kPartCeiling = 1'000'000'000'000ULL;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::array<std::uint64_t, kCountedParts> parts_of(std::string_view version) {
  std::array<std::uint64_t, kCountedParts> parts{};
  if (!version.empty() && (version.front() == 'v' || version.front() == 'V'))
    version.remove_prefix(1);
  std::size_t index = 0;
  std::size_t pos = 0;
  while (index < kCountedParts) {
    std::uint64_t value = 0;
    while (pos < version.size() && is_digit(version[pos])) {
      // Digits stop accumulating once the value reaches the ceiling, which keeps very long numbers
      // from overflowing.
      if (value < kPartCeiling) value = value * 10 + static_cast<std::uint64_t>(version[pos] - '0');
      ++pos;
    }
    parts[index++] = value;
    // Searching from pos skips any non-digit tail; an empty part between two dots reads as 0, so
    // 2..1 gives 2,0,1.
    const std::size_t dot = version.find('.', pos);
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return parts;
}

}  // namespace

int compare_versions(std::string_view a, std::string_view b) {
  const auto left = parts_of(a);
  const auto right = parts_of(b);
  for (std::size_t i = 0; i < kCountedParts; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

// Drops a leading com.veldor. in any letter case, lowercases ASCII letters and digits, and turns
// each run of other characters into one dash: solvane_pro++x becomes solvane-pro-x.
std::string application_slug(std::string_view package_id) {
  constexpr std::string_view kPrefix = "com.veldor.";
  if (package_id.size() >= kPrefix.size()) {
    bool same = true;
    for (std::size_t i = 0; i < kPrefix.size(); ++i)
      same = same && lower(package_id[i]) == kPrefix[i];
    if (same) package_id.remove_prefix(kPrefix.size());
  }
  std::string slug;
  bool in_run = false;
  for (const char c : package_id) {
    if (is_alnum(c)) {
      slug += lower(c);
      in_run = false;
    } else if (!in_run) {
      slug += '-';
      in_run = true;
    }
  }
  return slug;
}

}  // namespace solvane::learning
