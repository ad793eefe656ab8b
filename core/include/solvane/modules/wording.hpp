// Short field labels for forms, cards and documents, with their placeholder,
// hint and tooltip, and the label width estimate the form layout uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/modules/catalogue.hpp"

namespace solvane::modules {

struct OptimisedLabel {
  std::string cle;
  std::string label;
  std::string label_complet;
  std::string placeholder;
  std::string hint;
  std::string tooltip;
  double largeur_em = 0;       // width estimate of the label (" *" added when required)
  bool demi_largeur = false;   // fits half a phone row
  bool tiers_largeur = false;  // fits a third of a phone row
};

OptimisedLabel optimise_label(const FieldDef& field, std::string_view currency);
// One set per field, in field order; labels that clash (ignoring case) fall
// back to each field's own trimmed label.
std::vector<OptimisedLabel> optimise_labels(const std::vector<FieldDef>& fields,
                                            std::string_view currency);

// Estimated width in em of a label as the form draws it.
double label_width_em(std::string_view label);

}  // namespace solvane::modules
