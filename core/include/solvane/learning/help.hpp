// The offline help drawn from the catalogue: each module's tab of the help
// screen and the printable user guide.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solvane/documents/model.hpp"
#include "solvane/learning/training_documents.hpp"
#include "solvane/modules/catalogue.hpp"

namespace solvane::learning {

// A run of text of a help step, bold or not.
struct TextPiece {
  std::string texte;
  bool gras = false;

  bool operator==(const TextPiece&) const = default;
};

struct HelpModuleCard {
  std::string titre;     // "Module : <nom>"
  std::string objet;     // the module's central object
  std::string document;  // its first document, else "Document A4"
  std::vector<std::vector<TextPiece>> etapes;
  std::string bouton;  // "Ouvrir <nom>"
};

HelpModuleCard help_module_card(const modules::ModuleDef& module);

// The labels step 2 asks for: the required fields, else the first four.
std::vector<std::string> help_required_labels(const modules::ModuleDef& module);

documents::A4Document user_guide(const std::vector<modules::ModuleDef>& modules,
                                 const documents::Structure& structure, std::string_view today,
                                 documents::Orientation orientation, const AppIdentity& app);

}  // namespace solvane::learning
