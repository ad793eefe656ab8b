/*
 * Keeps one remembered orientation per document type plus the last one chosen. All reads and
 * writes go through slot, which maps a type to its member.
 */
#include "solvane/documents/orientation_memory.hpp"

namespace solvane::documents {
namespace {

// Returns a reference so that choose_orientation can assign through it. A value outside the enum
// falls back to the fiche slot.
Orientation& slot(OrientationMemory& memory, DocumentType t) {
  switch (t) {
    case DocumentType::Fiche:
      return memory.fiche;
    case DocumentType::Liste:
      return memory.liste;
    case DocumentType::Vierge:
      return memory.vierge;
    case DocumentType::Contrat:
      return memory.contrat;
  }
  return memory.fiche;
}

}  // namespace

Orientation OrientationMemory::of(DocumentType t) const {
  // slot needs a non-const reference, so the const read works on a copy.
  OrientationMemory copy = *this;
  return slot(copy, t);
}

// Takes the memory by value and returns the updated copy. The caller's object changes only if the
// caller stores the result.
OrientationMemory choose_orientation(OrientationMemory memory, DocumentType t, Orientation o) {
  slot(memory, t) = o;
  memory.derniere = o;
  return memory;
}

}  // namespace solvane::documents
