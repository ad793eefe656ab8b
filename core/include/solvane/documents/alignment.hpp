// Table alignment: the default alignment of a column, a module's alignment
// preferences (global density, column and cell settings) and the layout of a
// cell once they are resolved, as the module screen, the viewer and the PDF
// all draw it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

// The row id of header cells in cell settings.
inline constexpr std::string_view kHeaderRowId = "__header__";

struct AlignmentPreferences {
  Density densite_globale = Density::Normal;
  std::map<std::string, CellSetting, std::less<>> colonnes;  // field key -> setting
  std::map<std::string, CellSetting, std::less<>> cellules;  // "<row id>::<field key>" -> setting

  bool operator==(const AlignmentPreferences&) const = default;
};

// "<row id>::<field key>", the key of a cell setting.
std::string cell_key(std::string_view row_id, std::string_view field_key);

// Numbers read from the right, codes and dates centred, words from the left.
HAlign default_alignment(std::string_view field_key, std::string_view field_type);

// Cell setting, else column setting, else the defaults.
CellLayout resolve_layout(const AlignmentPreferences& prefs, std::string_view row_id,
                          std::string_view field_key, std::string_view field_type);

// What the "Alignement" button counts.
std::size_t settings_count(const AlignmentPreferences& prefs);

// The editor's scope: one cell, or a whole column.
enum class AlignmentScope { Cellule, Colonne };

struct AlignmentTarget {
  std::string row_id;  // kHeaderRowId for a header
  std::string field_key;
};

// One button of the editor: exactly one of h, v, pad set in `choice`.
// Without a target only a padding choice applies, to the global density.
AlignmentPreferences apply_choice(AlignmentPreferences prefs,
                                  const std::optional<AlignmentTarget>& target,
                                  AlignmentScope scope, const CellSetting& choice);

}  // namespace solvane::documents
