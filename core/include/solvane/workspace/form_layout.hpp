// The adaptive layout of form fields: a width profile per field, rows of at
// most four fields whose weights make about 100, a percentage of the row per
// field, and on phones a full, half or third width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"

namespace solvane::workspace {

// Window widths and spacing the form is drawn with.
inline constexpr int kPhoneBelowPx = 640;  // narrower windows use the phone widths
inline constexpr int kRowsFromPx = 768;    // from here fields take their row percentage
inline constexpr int kThirdFromPx = 360;   // narrower phones give thirds the full width
inline constexpr int kGutterPx = 6;
inline constexpr int kRowGapPx = 14;
// A field the layout was not computed for (the form, the quick creation).
inline constexpr int kMissingFieldPercent = 25;
inline constexpr int kQuickCreationMissingFieldPercent = 50;

enum class WidthProfile { FullWidth, Extended, Generous, Moderate, Compact };
// "pleine_largeur", "etendu", "genereux", "modere", "compact".
std::string_view profile_name(WidthProfile profile);
int profile_weight(WidthProfile profile);  // 100, 40, 30, 20, 10

WidthProfile width_profile(const modules::FieldDef& field);

// Fields (by weight) packed into rows; each row lists field positions.
std::vector<std::vector<std::size_t>> pack_rows(const std::vector<int>& weights);
// Whole percentages of one row, adding up to 100 where the minimum allows.
std::vector<int> row_percentages(const std::vector<int>& weights);

enum class PhoneWidth { Full, Half, Third };
std::string_view phone_width_name(PhoneWidth width);  // "full", "half", "third"

struct PhoneFit {
  bool half = false;
  bool third = false;
};
// Widths of the fields on a phone, from their half and third fits.
std::vector<PhoneWidth> phone_widths(const std::vector<modules::FieldDef>& fields,
                                     const std::vector<PhoneFit>& fits);

struct FieldLayout {
  std::string key;
  WidthProfile profile = WidthProfile::Moderate;
  int weight = 20;
  int row = 0;
  int percent = kMissingFieldPercent;
  PhoneWidth phone = PhoneWidth::Full;
};

// The layout of the fields shown, in field order. The currency shapes the
// optimised labels whose width decides the phone fits.
std::vector<FieldLayout> form_layout(const std::vector<modules::FieldDef>& fields,
                                     std::string_view currency);

}  // namespace solvane::workspace
