// Operations of the A4 documents: geometry and orientation memory, table
// alignment, the documents of the module screen and of the shell, the
// viewer's pages and frame, and the PDF file names.
#include "api/json_codec.hpp"
#include "api/operations.hpp"
#include "solvane/documents/alignment.hpp"
#include "solvane/documents/blank_form.hpp"
#include "solvane/documents/document_json.hpp"
#include "solvane/documents/frame.hpp"
#include "solvane/documents/journal_document.hpp"
#include "solvane/documents/module_document.hpp"
#include "solvane/documents/naming.hpp"
#include "solvane/documents/orientation_memory.hpp"
#include "solvane/documents/preview.hpp"
#include "solvane/documents/record_card.hpp"
#include "solvane/documents/record_table.hpp"
#include "solvane/documents/reminders_document.hpp"
#include "solvane/documents/synthesis_report.hpp"
#include "solvane/documents/team_status.hpp"
#include "solvane/modules/amounts.hpp"

namespace solvane::api {
namespace {

using documents::DocumentType;
using documents::Orientation;

// One-based position for messages: index 0 gives "1".
std::string position(std::size_t i) { return std::to_string(i + 1); }

// An orientation: `fallback` when absent or empty; `what` names it in the refusal.
Orientation orientation_of(const Json& v, Orientation fallback, const std::string& what) {
  // Null or an empty string takes the fallback; any other string must be a known key, and a
  // number, boolean, array or object is refused instead of defaulted.
  if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return fallback;
  if (v.is_string()) {
    if (auto o = documents::orientation_from_key(v.get<std::string>())) return *o;
  }
  throw BadArgument(what + " doit être portrait ou landscape.");
}

// Same rules as orientation_of, for the document type.
DocumentType type_of(const Json& v, DocumentType fallback, const std::string& what) {
  if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return fallback;
  if (v.is_string()) {
    if (auto t = documents::document_type_from_key(v.get<std::string>())) return *t;
  }
  throw BadArgument(what + " doit être fiche, liste, vierge ou contrat.");
}

// The refusal names the argument by its one-based position: index 2 gives "L'argument 3 doit être
// portrait ou landscape."
Orientation orientation_arg(const Json& a, std::size_t i, Orientation fallback) {
  return orientation_of(arg(a, i), fallback, "L'argument " + position(i));
}

// Same naming as orientation_arg, with the document type message.
DocumentType type_arg(const Json& a, std::size_t i, DocumentType fallback) {
  return type_of(arg(a, i), fallback, "L'argument " + position(i));
}

// A list of records; nothing when absent.
std::vector<Record> records_of(const Json& v) {
  std::vector<Record> records;
  if (v.is_null()) return records;
  if (!v.is_array()) throw BadArgument("Les enregistrements doivent former une liste.");
  records.reserve(v.size());
  for (const Json& r : v) records.push_back(record_from_json(r));
  return records;
}

documents::Structure structure_arg(const Json& a, std::size_t i) {
  return documents::structure_from_json(arg(a, i));
}

documents::AlignmentPreferences preferences_arg(const Json& a, std::size_t i) {
  return documents::preferences_from_json(arg(a, i));
}

// Strings come back as they are and numbers go through value_as_text; null, booleans, arrays and
// objects read as empty text.
std::string member_text(const Json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return value_as_text(value_from_json(*it));
  return {};
}

// A member that is not a real boolean, such as the string "true", takes the fallback.
bool member_flag(const Json& j, const char* key, bool fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Refuses any list item that is not an object and returns the item itself otherwise.
const Json& object_item(const Json& item) {
  if (!item.is_object()) throw BadArgument("Chaque élément de la liste doit être un objet JSON.");
  return item;
}

// Each layout keeps only h, v and pad, encoded as an alignment setting, in the input's order.
Json layouts_to_json(const std::vector<documents::CellLayout>& layouts) {
  Json out = Json::array();
  for (const auto& l : layouts) {
    out.push_back(documents::setting_to_json({.h = l.h, .v = l.v, .pad = l.pad}));
  }
  return out;
}

Json document(const documents::A4Document& doc) { return documents::document_to_json(doc); }

// Geometry, orientation memory and file names.
void add_page_operations(OperationTable& t) {
  // A missing orientation gives the portrait geometry.
  t.emplace_back("page_geometry", [](const Json& a) {
    return documents::geometry_to_json(
        documents::geometry(orientation_arg(a, 0, Orientation::Portrait)));
  });
  t.emplace_back("recommended_orientation", [](const Json& a) {
    // A missing type means Fiche; an unknown key is refused.
    return Json(key_of(documents::recommended_orientation(type_arg(a, 0, DocumentType::Fiche))));
  });
  t.emplace_back("read_orientation_memory", [](const Json& a) {
    // The stored text is parsed and then decoded and encoded again, so the caller gets the memory
    // in its normalized form.
    return documents::orientation_memory_to_json(
        documents::orientation_memory_from_json(documents::parse_stored(arg(a, 0))));
  });
  t.emplace_back("choose_orientation", [](const Json& a) {
    const auto memory = documents::orientation_memory_from_json(documents::parse_stored(arg(a, 0)));
    const DocumentType type = type_arg(a, 1, DocumentType::Fiche);
    // When argument 2 is absent the orientation chosen is the type's recommended one.
    const Orientation o = orientation_arg(a, 2, documents::recommended_orientation(type));
    return documents::orientation_memory_to_json(documents::choose_orientation(memory, type, o));
  });
  t.emplace_back("pdf_file_name", [](const Json& a) {
    // "synthese", "journal" and "equipe" name reports; any other kind must be a document type key
    // with a non-empty module id, otherwise the default file name is returned.
    const std::string kind = text_arg(a, 0);
    const Orientation o = orientation_arg(a, 1, Orientation::Portrait);
    if (kind == "synthese") return Json(report_file_name(documents::Report::Synthese, o));
    if (kind == "journal") return Json(report_file_name(documents::Report::Journal, o));
    if (kind == "equipe") return Json(report_file_name(documents::Report::Equipe, o));
    const auto type = documents::document_type_from_key(kind);
    const std::string module_id = text_arg(a, 2);
    if (!type || module_id.empty()) return Json(documents::default_file_name(o));
    const Json& ms = arg(a, 3);
    // A null argument 3 passes no instant; a number is truncated to long long.
    const std::optional<long long> now_ms =
        ms.is_null() ? std::nullopt : std::optional(static_cast<long long>(number_arg(a, 3)));
    return Json(documents::module_file_name(module_id, *type, o, now_ms));
  });
}

// Table alignment preferences and their editor.
void add_alignment_operations(OperationTable& t) {
  // The stored value is an object keyed by module id; a missing module or a store that is not an
  // object decodes from null.
  t.emplace_back("read_alignment_preferences", [](const Json& a) {
    const Json stored = documents::parse_stored(arg(a, 0));
    const std::string module_id = text_arg(a, 1);
    const auto it = stored.is_object() ? stored.find(module_id) : stored.end();
    return documents::preferences_to_json(
        documents::preferences_from_json(stored.is_object() && it != stored.end() ? *it : Json()));
  });
  t.emplace_back("store_alignment_preferences", [](const Json& a) {
    Json stored = documents::parse_stored(arg(a, 0));
    // A store that is not an object is replaced by an empty one, and the module's entry is
    // overwritten whole.
    if (!stored.is_object()) stored = Json::object();
    stored[text_arg(a, 1)] = documents::preferences_to_json(preferences_arg(a, 2));
    return stored;
  });
  t.emplace_back("apply_alignment_choice", [](const Json& a) {
    std::optional<documents::AlignmentTarget> target;
    // No target when argument 1 is not an object; row and key are read as text, so a numeric row
    // id is accepted.
    if (const Json& j = arg(a, 1); j.is_object()) {
      target = documents::AlignmentTarget{member_text(j, "idLigne"), member_text(j, "cle")};
    }
    // Scope defaults to "Cellule" and is matched exactly, case included.
    const std::string scope = text_arg(a, 2, "Cellule");
    if (scope != "Cellule" && scope != "Colonne") {
      throw BadArgument("L'argument 3 doit être Cellule ou Colonne.");
    }
    return documents::preferences_to_json(
        documents::apply_choice(preferences_arg(a, 0), target,
                                scope == "Colonne" ? documents::AlignmentScope::Colonne
                                                   : documents::AlignmentScope::Cellule,
                                documents::setting_from_json(arg(a, 3))));
  });
  t.emplace_back("alignment_settings_count", [](const Json& a) {
    return Json(documents::settings_count(preferences_arg(a, 0)));
  });
  t.emplace_back("default_alignment", [](const Json& a) {
    const auto f = field_from_json(object_arg(a, 0));
    return Json(key_of(documents::default_alignment(f.cle, f.type)));
  });
  // One call per table: the layout of every header and body cell.
  t.emplace_back("resolve_table_layout", [](const Json& a) {
    // Preferences and fields are decoded once and reused for every row.
    const auto prefs = preferences_arg(a, 0);
    const auto fields = fields_arg(a, 1);
    std::vector<documents::CellLayout> headers;
    for (const auto& f : fields) {
      // Header cells are resolved under the header row id, one per field in field order.
      headers.push_back(documents::resolve_layout(prefs, documents::kHeaderRowId, f.cle, f.type));
    }
    Json cells = Json::array();
    for (const Json& id : array_arg(a, 2)) {
      // A non-string row id is used as its JSON text, so the number 12 becomes "12".
      const std::string row_id = id.is_string() ? id.get<std::string>() : id.dump();
      std::vector<documents::CellLayout> row;
      for (const auto& f : fields) {
        row.push_back(documents::resolve_layout(prefs, row_id, f.cle, f.type));
      }
      // Every row yields one layout per field, so "cellules" holds rows times fields entries, in
      // the order of argument 2.
      cells.push_back(layouts_to_json(row));
    }
    return Json{{"entetes", layouts_to_json(headers)}, {"cellules", std::move(cells)}};
  });
}

// Documents of the module screen.
void add_module_document_operations(OperationTable& t) {
  t.emplace_back("module_document", [](const Json& a) {
    // The request is argument 4; missing "enregistrements" leaves the record list empty.
    const Json& req = object_arg(a, 4);
    documents::DocumentRequest request;
    request.titre = member_text(req, "titre");
    if (const auto it = req.find("enregistrements"); it != req.end())
      request.records = records_of(*it);
    // A missing member reads as null, so the type falls back to Liste and the orientation to that
    // type's recommendation.
    request.type = type_of(req.value("type", Json()), DocumentType::Liste, "Le type demandé");
    request.orientation =
        orientation_of(req.value("orientation", Json()),
                       documents::recommended_orientation(request.type), "L'orientation demandée");
    return document(documents::module_document(module_arg(a, 0), structure_arg(a, 1),
                                               currency_arg(a, 2), preferences_arg(a, 3), request,
                                               text_arg(a, 5)));
  });
  t.emplace_back("record_card_document", [](const Json& a) {
    // A record card defaults to portrait, while record tables and blank forms default to
    // landscape.
    return document(documents::record_card(module_arg(a, 0), record_from_json(object_arg(a, 1)),
                                           structure_arg(a, 2), currency_arg(a, 3), text_arg(a, 4),
                                           orientation_arg(a, 5, Orientation::Portrait),
                                           text_arg(a, 6)));
  });
  t.emplace_back("record_table_document", [](const Json& a) {
    return document(
        documents::record_table(module_arg(a, 0), records_arg(a, 1), structure_arg(a, 2),
                                currency_arg(a, 3), preferences_arg(a, 4), text_arg(a, 5),
                                orientation_arg(a, 6, Orientation::Landscape), text_arg(a, 7)));
  });
  t.emplace_back("blank_form_document", [](const Json& a) {
    return document(documents::blank_form(module_arg(a, 0), structure_arg(a, 1),
                                          orientation_arg(a, 2, Orientation::Landscape),
                                          text_arg(a, 3)));
  });
}

// The viewer, and the documents of the shell.
void add_shell_document_operations(OperationTable& t) {
  t.emplace_back("preview_pages", [](const Json& a) {
    // The viewer's orientation defaults to the document's own when argument 1 is absent.
    const auto doc = documents::document_from_json(object_arg(a, 0));
    const Orientation o = orientation_arg(a, 1, doc.orientation);
    return documents::preview_to_json(documents::preview_pages(doc, o, bool_arg(a, 2)),
                                      documents::preview_subtitle(doc, o));
  });
  t.emplace_back("document_frame", [](const Json& a) {
    return documents::frame_to_json(
        documents::document_frame(documents::document_from_json(object_arg(a, 0)), text_arg(a, 1)));
  });
  t.emplace_back("synthesis_report_document", [](const Json& a) {
    // Argument 0 may be null or an object of record lists keyed by module id.
    const Json& by_module = arg(a, 0);
    if (!by_module.is_null() && !by_module.is_object()) {
      throw BadArgument("L'argument 1 doit être un objet.");
    }
    std::vector<std::vector<Record>> records;
    // One record list per catalogue module, in catalogue order; a module without an entry gets an
    // empty list, and keys outside the catalogue are ignored.
    for (const auto& m : modules::catalogue()) {
      const auto it = by_module.is_object() ? by_module.find(m.id) : by_module.end();
      records.push_back(by_module.is_object() && it != by_module.end() ? records_of(*it)
                                                                       : std::vector<Record>{});
    }
    // The secondary flag comes from argument 4 and the label from argument 3, the reverse of the
    // field order.
    const documents::ReportDevice device{.secondary = bool_arg(a, 4),
                                         .device_label = text_arg(a, 3)};
    return document(documents::synthesis_report(records, structure_arg(a, 1), currency_arg(a, 2),
                                                device, text_arg(a, 5),
                                                orientation_arg(a, 6, Orientation::Portrait)));
  });
  t.emplace_back("journal_document", [](const Json& a) {
    std::vector<documents::JournalRow> rows;
    // Every journal entry must be an object; a missing member becomes empty text.
    for (const Json& item : array_arg(a, 0)) {
      const Json& e = object_item(item);
      rows.push_back({member_text(e, "horodatage"), member_text(e, "utilisateur"),
                      member_text(e, "action"), member_text(e, "cible"),
                      member_text(e, "hash_courant")});
    }
    return document(documents::journal_document(rows, text_arg(a, 1), structure_arg(a, 2),
                                                text_arg(a, 3),
                                                orientation_arg(a, 4, Orientation::Landscape)));
  });
  t.emplace_back("team_status_document", [](const Json& a) {
    std::vector<documents::TeamAccount> accounts;
    for (const Json& item : array_arg(a, 0)) {
      const Json& c = object_item(item);
      // The displayed role falls back to the raw role key when "libelleRole" is missing or empty;
      // actif and premier_acces default to false.
      std::string label = member_text(c, "libelleRole");
      accounts.push_back({.identifiant = member_text(c, "identifiant"),
                          .nom_complet = member_text(c, "nom_complet"),
                          .role = member_text(c, "role"),
                          .role_label = label.empty() ? member_text(c, "role") : label,
                          .actif = member_flag(c, "actif", false),
                          .premier_acces = member_flag(c, "premier_acces", false)});
    }
    return document(documents::team_status(accounts, text_arg(a, 1), structure_arg(a, 2),
                                           text_arg(a, 3),
                                           orientation_arg(a, 4, Orientation::Portrait)));
  });
}

// The dues reminders, their messages and their statement.
Json reminders_to_json(const modules::DuesReminders& r, std::string_view currency) {
  // Each total is given twice, as a number and as text formatted in the currency; a missing
  // contact becomes null.
  Json lines = Json::array();
  for (const auto& l : r.lignes) {
    Json contact = l.contact ? Json{{"nom", l.contact->nom}, {"telephone", l.contact->telephone}}
                             : Json(nullptr);
    lines.push_back({{"tiers", l.tiers},
                     {"total", number_to_json(l.total)},
                     {"totalTexte", modules::format_amount(l.total, currency)},
                     {"dossiers", l.dossiers},
                     {"dateAncienne", l.date_ancienne},
                     {"mois", l.mois},
                     {"references", l.references},
                     {"contact", std::move(contact)},
                     {"message", l.message}});
  }
  Json set_aside = Json::array();
  for (const auto& e : r.ecartes) {
    set_aside.push_back({{"reference", e.reference}, {"raison", e.raison}});
  }
  return Json{{"lignes", std::move(lines)},
              {"total", number_to_json(r.total)},
              {"totalTexte", modules::format_amount(r.total, currency)},
              {"dossiers", r.dossiers},
              {"ecartes", std::move(set_aside)}};
}

// Dues records are argument 0 and household records argument 1; the sender is derived from the
// structure.
modules::DuesReminders reminders_arg(const Json& a, const documents::Structure& structure,
                                     std::string_view currency) {
  return modules::dues_reminders(records_arg(a, 0), records_arg(a, 1),
                                 documents::reminder_sender(structure), currency);
}

void add_reminder_operations(OperationTable& t) {
  // (dues records, household records, profile, currency)
  t.emplace_back("dues_reminders", [](const Json& a) {
    // The currency is decoded once and used both to build the reminders and to format their
    // totals.
    const std::string currency = currency_arg(a, 3);
    return reminders_to_json(reminders_arg(a, documents::structure_from_json(arg(a, 2)), currency),
                             currency);
  });
  // (dues records, household records, profile, currency, today, orientation)
  t.emplace_back("dues_reminders_document", [](const Json& a) {
    // The structure is decoded once and serves both as the reminders' sender and as the document's
    // profile.
    const auto structure = documents::structure_from_json(arg(a, 2));
    const std::string currency = currency_arg(a, 3);
    return document(documents::reminders_document(reminders_arg(a, structure, currency), structure,
                                                  currency, text_arg(a, 4),
                                                  orientation_arg(a, 5, Orientation::Portrait)));
  });
  t.emplace_back("reminders_file_name", [](const Json& a) {
    // Only the orientation matters, portrait when absent.
    return Json(documents::reminders_file_name(orientation_arg(a, 0, Orientation::Portrait)));
  });
}

}  // namespace

// The groups register in this order, which is the order of their entries in the table and of
// operation_names; call_json runs the first entry with a matching name.
void add_documents_operations(OperationTable& table) {
  add_page_operations(table);
  add_alignment_operations(table);
  add_module_document_operations(table);
  add_shell_document_operations(table);
  add_reminder_operations(table);
}

}  // namespace solvane::api
