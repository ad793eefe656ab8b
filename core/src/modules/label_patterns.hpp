// Labels as code points, the small phrase syntax the wording rules and the
// label pattern table are written in, and the pattern lookup.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace solvane::modules::labels {

// A label as code points with its lower-case twin, one to one, so a match
// found in `lower` maps straight back to `text`. Invalid UTF-8 reads as
// U+FFFD and every blank is a plain space.
struct LabelText {
  std::u32string text;
  std::u32string lower;
};

LabelText make_label_text(std::string_view utf8);
LabelText make_label_text(std::u32string text);
std::string to_utf8(std::u32string_view text);

// ASCII letters, digits and underscore only: accented letters are not word
// characters, which the wording rules rely on.
bool is_word_char(char32_t c);
bool at_word_boundary(std::u32string_view text, std::size_t pos);

inline constexpr std::size_t kNoMatch = std::u32string_view::npos;

// Matches a lower-case phrase at `pos` of a lower-case text and returns where
// the match ends, or kNoMatch. In a phrase ' ' stands for one or more blanks,
// '~' for any blanks, 'é' also accepts e, 'à' also accepts a, and '\'' also
// accepts ’.
std::size_t match_phrase(std::u32string_view lower, std::size_t pos, std::u32string_view phrase);
bool contains_phrase(std::u32string_view lower, std::u32string_view phrase);

// The short label of the first pattern row that matches the whole text.
std::optional<std::string_view> pattern_label(std::string_view base_text);
std::optional<std::string_view> pattern_label(const LabelText& base_text);

}  // namespace solvane::modules::labels
