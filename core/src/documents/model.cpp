/*
 * Holds the document model's lookup data. Each enum is paired with a string key in a small
 * constant table, and key_of and the *_from_key functions scan these tables linearly in both
 * directions. Two constant PageGeometry records describe portrait and landscape A4, and geometry()
 * hands back one of them by reference. The file also holds recommended_orientation and
 * first_characters, a cut that counts UTF-8 code points.
 */
#include "solvane/documents/model.hpp"

#include <array>
#include <utility>

#include "solvane/text.hpp"

namespace solvane::documents {
namespace {

// Each table holds one pair per enumerator. Lookups walk it in order, so the first match wins.
template <typename E, std::size_t N>
using KeyTable = std::array<std::pair<E, std::string_view>, N>;

constexpr KeyTable<Orientation, 2> kOrientations{{
    {Orientation::Portrait, "portrait"},
    {Orientation::Landscape, "landscape"},
}};
constexpr KeyTable<DocumentType, 4> kDocumentTypes{{
    {DocumentType::Fiche, "fiche"},
    {DocumentType::Liste, "liste"},
    {DocumentType::Vierge, "vierge"},
    {DocumentType::Contrat, "contrat"},
}};
constexpr KeyTable<HAlign, 3> kHAligns{{
    {HAlign::Left, "left"},
    {HAlign::Center, "center"},
    {HAlign::Right, "right"},
}};
constexpr KeyTable<VAlign, 3> kVAligns{{
    {VAlign::Top, "top"},
    {VAlign::Middle, "middle"},
    {VAlign::Bottom, "bottom"},
}};
constexpr KeyTable<Density, 3> kDensities{{
    {Density::Compact, "compact"},
    {Density::Normal, "normal"},
    {Density::Confort, "confort"},
}};
// Frame::None has the empty key. value_in refuses an empty key before scanning, so
// frame_from_key("") gives nullopt, not None.
constexpr KeyTable<Frame, 3> kFrames{{
    {Frame::None, ""},
    {Frame::Simple, "simple"},
    {Frame::Juridique, "juridique"},
}};

// Returns an empty view for a value that is not in the table.
template <typename E, std::size_t N>
std::string_view key_in(const KeyTable<E, N>& table, E value) {
  for (const auto& [e, key] : table) {
    if (e == value) return key;
  }
  return {};
}

// Matching is exact and case-sensitive. "Portrait" does not parse; only "portrait" does.
template <typename E, std::size_t N>
std::optional<E> value_in(const KeyTable<E, N>& table, std::string_view key) {
  if (key.empty()) return std::nullopt;
  for (const auto& [e, k] : table) {
    if (k == key) return e;
  }
  return std::nullopt;
}

// Page sizes are in points. Landscape swaps width and height. preview_rows_per_page, 18 here and
// 12 in landscape, sets how preview_pages cuts tables. max_list_columns, 6 here and 9 in
// landscape, caps table_columns.
constexpr PageGeometry kPortrait{
    .orientation = Orientation::Portrait,
    .page_width_pt = 595.28,
    .page_height_pt = 841.89,
    .usable_width_pt = 539,
    .pdf_margin_pt = 28,
    .print_margin_mm = 12,
    .max_list_columns = 6,
    .max_blank_fields = 5,
    .base_font_pt = 9,
    .preview_width_px = 794,
    .preview_height_px = 1123,
    .preview_rows_per_page = 18,
    .name = "Portrait",
    .label = "Portrait (A4 vertical)",
    .short_label = "A4 Portrait",
    .size_mm = "210 × 297 mm",
};

constexpr PageGeometry kLandscape{
    .orientation = Orientation::Landscape,
    .page_width_pt = 841.89,
    .page_height_pt = 595.28,
    .usable_width_pt = 786,
    .pdf_margin_pt = 28,
    .print_margin_mm = 10,
    .max_list_columns = 9,
    .max_blank_fields = 8,
    .base_font_pt = 8.5,
    .preview_width_px = 1123,
    .preview_height_px = 794,
    .preview_rows_per_page = 12,
    .name = "Paysage",
    .label = "Paysage (A4 horizontal)",
    .short_label = "A4 Paysage",
    .size_mm = "297 × 210 mm",
};

}  // namespace

std::string_view key_of(Orientation o) { return key_in(kOrientations, o); }
std::string_view key_of(DocumentType t) { return key_in(kDocumentTypes, t); }
std::string_view key_of(HAlign h) { return key_in(kHAligns, h); }
std::string_view key_of(VAlign v) { return key_in(kVAligns, v); }
std::string_view key_of(Density d) { return key_in(kDensities, d); }
std::string_view key_of(Frame f) { return key_in(kFrames, f); }

std::optional<Orientation> orientation_from_key(std::string_view key) {
  return value_in(kOrientations, key);
}
std::optional<DocumentType> document_type_from_key(std::string_view key) {
  return value_in(kDocumentTypes, key);
}
std::optional<HAlign> halign_from_key(std::string_view key) { return value_in(kHAligns, key); }
std::optional<VAlign> valign_from_key(std::string_view key) { return value_in(kVAligns, key); }
std::optional<Density> density_from_key(std::string_view key) { return value_in(kDensities, key); }
std::optional<Frame> frame_from_key(std::string_view key) { return value_in(kFrames, key); }

// Any value other than Landscape, including an out-of-range one, gets the portrait geometry.
const PageGeometry& geometry(Orientation o) {
  return o == Orientation::Landscape ? kLandscape : kPortrait;
}

// Lists and blank forms default to landscape; cards and contracts default to portrait.
Orientation recommended_orientation(DocumentType t) {
  return t == DocumentType::Liste || t == DocumentType::Vierge ? Orientation::Landscape
                                                               : Orientation::Portrait;
}

// Counts code points, not bytes, so a multibyte character is never split. For example, "é12" cut
// to 8 returns all three characters, which is four bytes. A count of 0 gives an empty string.
std::string first_characters(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count && pos < s.size(); ++i) text::next_code_point(s, pos);
  return std::string(s.substr(0, pos));
}

}  // namespace solvane::documents
