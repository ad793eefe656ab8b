// French text helpers over UTF-8: case mapping and accent folding for the
// Latin-1 Supplement and Latin Extended-A blocks, which cover written French
// and the names met in Central Africa. Other characters pass through.
#pragma once

#include <string>
#include <string_view>

namespace solvane::text {

std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
// Lower case with accents removed ("Été" -> "ete", "Œuvre" -> "oeuvre").
std::string fold(std::string_view s);
// The first character in upper case, the rest unchanged.
std::string capitalize_first(std::string_view s);
// Blanks (space, tab, line breaks, no-break spaces) trimmed at both ends.
std::string_view trim(std::string_view s);
// Runs of blanks collapsed to one space.
std::string collapse_blanks(std::string_view s);
// Case-insensitive, accent-sensitive equality ("Statut" == "STATUT").
bool iequals(std::string_view a, std::string_view b);
// Case-insensitive search of an ASCII needle (needle given in lower case).
bool icontains(std::string_view haystack, std::string_view lower_needle);
// Decodes one UTF-8 code point at `pos`, advancing it; invalid bytes decode as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);
// Number of code points.
std::size_t length(std::string_view s);

}  // namespace solvane::text
