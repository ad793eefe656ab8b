// The orientation remembered per document type, and the last one chosen.
#pragma once

#include "solvane/documents/model.hpp"

namespace solvane::documents {

struct OrientationMemory {
  Orientation fiche = recommended_orientation(DocumentType::Fiche);
  Orientation liste = recommended_orientation(DocumentType::Liste);
  Orientation vierge = recommended_orientation(DocumentType::Vierge);
  Orientation contrat = recommended_orientation(DocumentType::Contrat);
  Orientation derniere = Orientation::Portrait;

  [[nodiscard]] Orientation of(DocumentType t) const;
  bool operator==(const OrientationMemory&) const = default;
};

// Stores the choice for its type and as the last one chosen.
OrientationMemory choose_orientation(OrientationMemory memory, DocumentType t, Orientation o);

}  // namespace solvane::documents
