// Lower case from the system's own Unicode tables, locale-independent (the
// invariant locale: no Turkish dotless i). The system maps one UTF-16 unit to
// one; JavaScript's toLowerCase also applies Unicode's two lower-case rules
// beyond that, which are added here: capital I with dot above becomes "i"
// plus a combining dot, and a capital sigma that ends a word becomes "ς".
#include <windows.h>

#include "solvane/team_server/windows_text.hpp"
#include "unicode_lower.hpp"

namespace solvane::team_server {
namespace {

constexpr wchar_t kCapitalSigma = 0x03A3;
constexpr wchar_t kFinalSigma = 0x03C2;
constexpr wchar_t kCapitalIWithDot = 0x0130;
constexpr wchar_t kCombiningDotAbove = 0x0307;

std::wstring mapped(const std::wstring& text, DWORD how) {
  if (text.empty()) return {};
  const int size = ::LCMapStringEx(LOCALE_NAME_INVARIANT, how, text.data(),
                                   static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::LCMapStringEx(LOCALE_NAME_INVARIANT, how, text.data(), static_cast<int>(text.size()),
                  out.data(), size, nullptr, nullptr, 0);
  return out;
}

// A letter with case: one that has another case form, or is lower-case.
bool cased(wchar_t c) {
  const std::wstring one(1, c);
  return mapped(one, LCMAP_UPPERCASE) != one || mapped(one, LCMAP_LOWERCASE) != one ||
         ::IsCharLowerW(c) != 0;
}

// Skipped when looking for the letters around a sigma: combining marks,
// modifier letters and the apostrophes and points that sit inside words.
bool case_ignorable(wchar_t c) {
  WORD type = 0;
  if (::GetStringTypeW(CT_CTYPE3, &c, 1, &type) != 0 &&
      (type & (C3_NONSPACING | C3_DIACRITIC)) != 0) {
    return true;
  }
  switch (c) {
    case L'\'':
    case L'.':
    case L':':
    case 0x00B7:
    case 0x0387:
    case 0x05F4:
    case 0x2018:
    case 0x2019:
    case 0x2024:
    case 0x2027:
    case 0xFE13:
    case 0xFE52:
    case 0xFE55:
    case 0xFF07:
    case 0xFF0E:
    case 0xFF1A:
      return true;
    default:
      return false;
  }
}

// Unicode's Final_Sigma: a cased letter before (marks skipped), none after.
bool ends_word(const std::wstring& text, std::size_t at) {
  std::size_t before = at;
  while (before > 0 && case_ignorable(text[before - 1])) --before;
  if (before == 0 || !cased(text[before - 1])) return false;
  std::size_t after = at + 1;
  while (after < text.size() && case_ignorable(text[after])) ++after;
  return after == text.size() || !cased(text[after]);
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  // The conversion replaces invalid UTF-8 with U+FFFD.
  const std::wstring wide = windows::wide_from_utf8(text);
  const std::wstring lower = mapped(wide, LCMAP_LOWERCASE);
  std::wstring out;
  out.reserve(lower.size() + 1);
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (i < wide.size() && wide[i] == kCapitalIWithDot) {
      out += L'i';
      out += kCombiningDotAbove;
    } else if (i < wide.size() && wide[i] == kCapitalSigma && ends_word(wide, i)) {
      out += kFinalSigma;
    } else {
      out += lower[i];
    }
  }
  return windows::utf8_from_wide(out);
}

}  // namespace solvane::team_server
