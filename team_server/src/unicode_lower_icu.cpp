#include "unicode_lower.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace solvane::team_server {

std::string unicode_lower(std::string_view text) {
  icu::UnicodeString value = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  // The root locale: no Turkish or Lithuanian special cases, as in JavaScript.
  value.toLower(icu::Locale::getRoot());
  std::string out;
  value.toUTF8String(out);
  return out;
}

}  // namespace solvane::team_server
