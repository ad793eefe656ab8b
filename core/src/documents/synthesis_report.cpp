/*
 * Builds the summary report across the whole catalogue. Each module gets one table row: its name,
 * the object it manages, how many records are not training records, and its key figures as text. A
 * grand total row and a card with organisation, device and total follow. records_per_module is
 * read by index in catalogue order, and a missing entry counts as an empty table. kpi_text formats
 * one module's indicators.
 */
#include "solvane/documents/synthesis_report.hpp"

#include <algorithm>

#include "solvane/documents/naming.hpp"
#include "solvane/modules/amounts.hpp"
#include "solvane/modules/monthly_series.hpp"

namespace solvane::documents {
namespace {

constexpr std::string_view kNoKpi = "—";
constexpr std::string_view kSecondaryDevice = "Équipe Wi-Fi";
constexpr std::string_view kLocalDevice = "Local";

// True only for a boolean true value; text or a number under the key does not count.
bool flag(const Record& r, std::string_view key) {
  const Value& v = r.get(key);
  return v.is_bool() && v.as_bool();
}

}  // namespace

std::string kpi_text(const modules::ModuleDef& module, const std::vector<Record>& records,
                     std::string_view currency) {
  // A module without indicators shows a dash.
  if (module.indicateurs.empty()) return std::string(kNoKpi);
  const std::vector<double> values = modules::kpi_values(module, records);
  std::string out;
  // Stops at the shorter of indicators and values, so an extra value or indicator is dropped.
  for (std::size_t i = 0; i < module.indicateurs.size() && i < values.size(); ++i) {
    const auto& k = module.indicateurs[i];
    if (!out.empty()) out += " · ";
    // Amount indicators are formatted with the currency; others go through value_as_text, e.g.
    // "Total habitants : 3".
    out += k.libelle + " : " +
           (k.est_montant ? modules::format_amount(values[i], currency)
                          : value_as_text(Value(values[i])));
  }
  return out;
}

A4Document synthesis_report(const std::vector<std::vector<Record>>& records_per_module,
                            const Structure& structure, std::string_view currency,
                            const ReportDevice& device, std::string_view today,
                            Orientation orientation) {
  A4Document doc;
  doc.titre = "Rapport de synthèse — " + structure.nom_organisme;
  doc.sous_titre = std::string(kApplicationName) + " (v" + std::string(kApplicationVersion) + ")";
  doc.reference = report_reference(Report::Synthese);
  doc.date_document = std::string(today);
  doc.structure = structure;
  doc.signable = true;
  doc.orientation = orientation;
  doc.entetes = {"Module métier", "Objet géré", "Dossiers", "Indicateurs clés"};
  doc.alignements = {HAlign::Left, HAlign::Left, HAlign::Right, HAlign::Left};

  // A static empty vector, so the reference taken below stays valid for modules with no table.
  static const std::vector<Record> kNone;
  std::size_t total = 0;
  const auto& modules = modules::catalogue();
  for (std::size_t m = 0; m < modules.size(); ++m) {
    const auto& all = m < records_per_module.size() ? records_per_module[m] : kNone;
    // Training records never count; example records stop counting for the
    // key figures as soon as the module holds one real record.
    const auto counted = static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const Record& r) { return !flag(r, "est_formation"); }));
    // The count keeps example records, while the figures use figure_records(all). With three
    // examples and one real record, the count is 4 but the figures come from the real record
    // alone.
    total += counted;
    doc.lignes.push_back({modules[m].nom, modules[m].objet_central, std::to_string(counted),
                          kpi_text(modules[m], modules::figure_records(all), currency)});
  }
  doc.ligne_totaux = std::vector<std::string>{"TOTAL GÉNÉRAL", "", std::to_string(total), ""};

  // Device shown: a secondary device is "Équipe Wi-Fi" whatever its label, otherwise a non-empty
  // label, otherwise "Local".
  std::string appareil = std::string(kLocalDevice);
  if (device.secondary) {
    appareil = kSecondaryDevice;
  } else if (!device.device_label.empty()) {
    appareil = device.device_label;
  }
  doc.paires_fiche = {
      {.libelle = "Entreprise / Structure", .valeur = structure.nom_organisme},
      {.libelle = "Appareil", .valeur = appareil},
      {.libelle = "Total enregistrements", .valeur = std::to_string(total) + " dossier(s)"},
  };
  return doc;
}

}  // namespace solvane::documents
