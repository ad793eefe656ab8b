/*
 * Routes a document request to one of three builders by document type.
 */
#include "solvane/documents/module_document.hpp"

#include "solvane/documents/blank_form.hpp"
#include "solvane/documents/record_card.hpp"
#include "solvane/documents/record_table.hpp"

namespace solvane::documents {

A4Document module_document(const modules::ModuleDef& module, const Structure& structure,
                           std::string_view currency, const AlignmentPreferences& prefs,
                           const DocumentRequest& request, std::string_view today) {
  if (request.type == DocumentType::Vierge) {
    return blank_form(module, structure, request.orientation, today);
  }
  // A Fiche with zero or several records falls through to the table, as does a Contrat.
  if (request.type == DocumentType::Fiche && request.records.size() == 1) {
    return record_card(module, request.records.front(), structure, currency, today,
                       request.orientation, request.titre);
  }
  return record_table(module, request.records, structure, currency, prefs, today,
                      request.orientation, request.titre);
}

}  // namespace solvane::documents
