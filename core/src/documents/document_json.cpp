/*
 * Converts A4 documents, the organisation profile, alignment preferences, orientation memory, page
 * geometry, preview pages and document frames to and from JSON with camelCase French keys. Readers
 * are lenient: a missing member or one of the wrong type takes its default, and unknown enum keys
 * are dropped or replaced. Only document_from_json refuses input, and only when it is not an
 * object. Writers leave out optional or empty members where the reader restores the same default,
 * so a document read back from its own JSON compares equal.
 */
#include "solvane/documents/document_json.hpp"

#include "api/json_codec.hpp"

namespace solvane::documents {
namespace {

// Returns null for a non-object or a missing key. The pointer refers into j and is valid only
// while j lives.
const Json* member(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A member of the wrong type reads the same as a missing one, as nullopt.
std::optional<std::string> text_of(const Json& j, std::string_view key) {
  const Json* m = member(j, key);
  if (m == nullptr || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::optional<bool> bool_of(const Json& j, std::string_view key) {
  const Json* m = member(j, key);
  if (m == nullptr || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

// A table cell or a list item as text: numbers written out, anything else empty.
std::string cell_text(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  // Numbers go through the API value conversion, so they print as value_as_text writes them.
  if (j.is_number()) return value_as_text(api::value_from_json(j));
  return {};
}

// One cell per item, so null or object items become empty strings and the row keeps its length. A
// null pointer or a non-array gives an empty list.
std::vector<std::string> texts_of(const Json* j) {
  std::vector<std::string> out;
  if (j == nullptr || !j->is_array()) return out;
  out.reserve(j->size());
  for (const Json& item : *j) out.push_back(cell_text(item));
  return out;
}

// Yields nullopt both when the key is missing or not a string and when from_key does not recognise
// the text.
template <typename E>
std::optional<E> enum_of(const Json& j, std::string_view key,
                         std::optional<E> (*from_key)(std::string_view)) {
  const auto t = text_of(j, key);
  return t ? from_key(*t) : std::nullopt;
}

// An unset optional writes no key, which the reader turns back into nullopt. An empty string is
// still written.
void put_optional(Json& j, std::string_view key, const std::optional<std::string>& v) {
  if (v) j[std::string(key)] = *v;
}

Json pair_to_json(const CardPair& p) {
  return Json{{"libelle", p.libelle},
              {"valeur", p.valeur},
              {"estMontant", p.est_montant},
              {"pleineLargeur", p.pleine_largeur}};
}

// Missing texts read as empty and missing flags as false.
CardPair pair_from_json(const Json& j) {
  return CardPair{.libelle = text_of(j, "libelle").value_or(""),
                  .valeur = text_of(j, "valeur").value_or(""),
                  .est_montant = bool_of(j, "estMontant").value_or(false),
                  .pleine_largeur = bool_of(j, "pleineLargeur").value_or(false)};
}

// "points" and "encadre" are left out when empty or None, and section_from_json restores exactly
// those defaults. "paragraphes" is always written.
Json section_to_json(const Section& s) {
  Json j{{"titre", s.titre}, {"paragraphes", s.paragraphes}};
  if (!s.points.empty()) j["points"] = s.points;
  if (s.encadre != Frame::None) j["encadre"] = key_of(s.encadre);
  return j;
}

Section section_from_json(const Json& j) {
  return Section{.titre = text_of(j, "titre").value_or(""),
                 .paragraphes = texts_of(member(j, "paragraphes")),
                 .points = texts_of(member(j, "points")),
                 .encadre = enum_of(j, "encadre", frame_from_key).value_or(Frame::None)};
}

// Applies convert to each array item in order. A null pointer or a non-array gives an empty list.
template <typename T, typename F>
std::vector<T> list_of(const Json* j, F&& convert) {
  std::vector<T> out;
  if (j == nullptr || !j->is_array()) return out;
  out.reserve(j->size());
  for (const Json& item : *j) out.push_back(convert(item));
  return out;
}

using SettingMap = std::map<std::string, CellSetting, std::less<>>;

// Drops every entry whose value reads as an empty setting. For example {"pad": 3} or the string
// "x" leave no entry. A non-object gives an empty map.
SettingMap settings_from_json(const Json* j) {
  SettingMap out;
  if (j == nullptr || !j->is_object()) return out;
  for (const auto& [key, value] : j->items()) {
    CellSetting s = setting_from_json(value);
    if (!s.empty()) out.emplace(key, s);
  }
  return out;
}

// Writes every entry, even an empty one, and gives an empty object for an empty map.
Json settings_to_json(const SettingMap& m) {
  Json j = Json::object();
  for (const auto& [key, s] : m) j[key] = setting_to_json(s);
  return j;
}

}  // namespace

// Only set members are written, so an empty setting becomes {}.
Json setting_to_json(const CellSetting& s) {
  Json j = Json::object();
  if (s.h) j["h"] = key_of(*s.h);
  if (s.v) j["v"] = key_of(*s.v);
  if (s.pad) j["pad"] = key_of(*s.pad);
  return j;
}

// Each member is read on its own, and an unknown value leaves only that member unset. {"h":
// "right", "v": "haut"} keeps h only.
CellSetting setting_from_json(const Json& j) {
  return CellSetting{.h = enum_of(j, "h", halign_from_key),
                     .v = enum_of(j, "v", valign_from_key),
                     .pad = enum_of(j, "pad", density_from_key)};
}

// Starts from a default Structure. The text and flag helpers overwrite a member only when the key
// holds the right type, so "villeSignature": 5 keeps the default.
Structure structure_from_json(const Json& j) {
  Structure s;
  auto text = [&](std::string_view key, std::string& into) {
    if (auto t = text_of(j, key)) into = std::move(*t);
  };
  auto flag = [&](std::string_view key, bool& into) {
    if (auto b = bool_of(j, key)) into = *b;
  };
  text("nomOrganisme", s.nom_organisme);
  if (const Json* n = member(j, "niveaux"); n != nullptr && n->is_array()) {
    // Non-string levels are skipped rather than turned into empty lines, so ["Arrondissement 7",
    // 3] gives one level.
    for (const Json& level : *n) {
      if (level.is_string()) s.niveaux.push_back(level.get<std::string>());
    }
  }
  text("paysCode", s.pays_code);
  text("devise", s.devise);
  text("mentionsDroite", s.mentions_droite);
  text("villeSignature", s.ville_signature);
  text("signataireTitre", s.signataire_titre);
  text("signataireNom", s.signataire_nom);
  text("signataireFonction", s.signataire_fonction);
  flag("afficherLogo", s.afficher_logo);
  flag("apposerSignature", s.apposer_signature);
  flag("apposerCachet", s.apposer_cachet);
  // The data URLs are optional: a missing or non-string value gives nullopt, not an empty string.
  s.logo_data_url = text_of(j, "logoDataUrl");
  s.signature_data_url = text_of(j, "signatureDataUrl");
  s.cachet_data_url = text_of(j, "cachetDataUrl");
  return s;
}

// Every plain member is always written; the three data URLs only when set.
Json structure_to_json(const Structure& s) {
  Json j{{"nomOrganisme", s.nom_organisme},
         {"niveaux", s.niveaux},
         {"paysCode", s.pays_code},
         {"devise", s.devise},
         {"mentionsDroite", s.mentions_droite},
         {"villeSignature", s.ville_signature},
         {"signataireTitre", s.signataire_titre},
         {"signataireNom", s.signataire_nom},
         {"signataireFonction", s.signataire_fonction},
         {"afficherLogo", s.afficher_logo},
         {"apposerSignature", s.apposer_signature},
         {"apposerCachet", s.apposer_cachet}};
  put_optional(j, "logoDataUrl", s.logo_data_url);
  put_optional(j, "signatureDataUrl", s.signature_data_url);
  put_optional(j, "cachetDataUrl", s.cachet_data_url);
  return j;
}

// "entetes", "lignes", "dateDocument", "structure", "densiteTableau", "signable" and "orientation"
// are always written. Lists and optional texts appear only when non-empty or set.
Json document_to_json(const A4Document& doc) {
  Json j{{"titre", doc.titre}};
  put_optional(j, "sousTitre", doc.sous_titre);
  put_optional(j, "reference", doc.reference);
  j["dateDocument"] = doc.date_document;
  j["structure"] = structure_to_json(doc.structure);
  if (!doc.paires_fiche.empty()) {
    Json pairs = Json::array();
    for (const CardPair& p : doc.paires_fiche) pairs.push_back(pair_to_json(p));
    j["pairesFiche"] = std::move(pairs);
  }
  put_optional(j, "mentionSommeEnLettres", doc.mention_somme_en_lettres);
  if (!doc.sections.empty()) {
    Json sections = Json::array();
    for (const Section& s : doc.sections) sections.push_back(section_to_json(s));
    j["sections"] = std::move(sections);
  }
  j["entetes"] = doc.entetes;
  j["lignes"] = doc.lignes;
  // A totals row that is present but empty is still written, so it reads back as set rather than
  // absent.
  if (doc.ligne_totaux) j["ligneTotaux"] = *doc.ligne_totaux;
  if (!doc.alignements.empty()) {
    Json a = Json::array();
    for (HAlign h : doc.alignements) a.push_back(key_of(h));
    j["alignements"] = std::move(a);
  }
  if (!doc.alignements_entetes.empty()) {
    Json a = Json::array();
    for (const CellSetting& s : doc.alignements_entetes) a.push_back(setting_to_json(s));
    j["alignementsEntetes"] = std::move(a);
  }
  if (!doc.alignements_cellules.empty()) {
    Json rows = Json::array();
    for (const auto& row : doc.alignements_cellules) {
      Json r = Json::array();
      for (const CellSetting& s : row) r.push_back(setting_to_json(s));
      rows.push_back(std::move(r));
    }
    j["alignementsCellules"] = std::move(rows);
  }
  j["densiteTableau"] = key_of(doc.densite_tableau);
  j["signable"] = doc.signable;
  j["orientation"] = key_of(doc.orientation);
  return j;
}

// Apart from the object check, no member is required. Anything missing or malformed takes the
// default given below.
A4Document document_from_json(const Json& j) {
  if (!j.is_object()) throw api::BadArgument("Un document A4 doit être un objet JSON.");
  A4Document doc;
  doc.titre = text_of(j, "titre").value_or("");
  doc.sous_titre = text_of(j, "sousTitre");
  doc.reference = text_of(j, "reference");
  doc.date_document = text_of(j, "dateDocument").value_or("");
  if (const Json* s = member(j, "structure")) doc.structure = structure_from_json(*s);
  doc.paires_fiche = list_of<CardPair>(member(j, "pairesFiche"), pair_from_json);
  doc.mention_somme_en_lettres = text_of(j, "mentionSommeEnLettres");
  doc.sections = list_of<Section>(member(j, "sections"), section_from_json);
  doc.entetes = texts_of(member(j, "entetes"));
  // A row that is not an array becomes an empty row but still counts, so the row count matches the
  // input.
  doc.lignes = list_of<std::vector<std::string>>(member(j, "lignes"),
                                                 [](const Json& row) { return texts_of(&row); });
  // The totals row is set only when the member is an array, so an empty array still gives an empty
  // totals row.
  if (const Json* t = member(j, "ligneTotaux"); t != nullptr && t->is_array()) {
    doc.ligne_totaux = texts_of(t);
  }
  // An unknown alignment key becomes Left instead of being dropped, so later alignments keep their
  // column positions.
  for (const std::string& h : texts_of(member(j, "alignements"))) {
    doc.alignements.push_back(halign_from_key(h).value_or(HAlign::Left));
  }
  doc.alignements_entetes =
      list_of<CellSetting>(member(j, "alignementsEntetes"), setting_from_json);
  doc.alignements_cellules = list_of<std::vector<CellSetting>>(
      member(j, "alignementsCellules"),
      [](const Json& row) { return list_of<CellSetting>(&row, setting_from_json); });
  doc.densite_tableau = enum_of(j, "densiteTableau", density_from_key).value_or(Density::Normal);
  // A missing flag means signable. Only documents that say false, such as blank forms, lose their
  // signature block.
  doc.signable = bool_of(j, "signable").value_or(true);
  doc.orientation = enum_of(j, "orientation", orientation_from_key).value_or(Orientation::Portrait);
  return doc;
}

// Missing or unknown density reads as Normal, and each map is sanitised by settings_from_json.
AlignmentPreferences preferences_from_json(const Json& j) {
  AlignmentPreferences p;
  p.densite_globale = enum_of(j, "densiteGlobale", density_from_key).value_or(Density::Normal);
  p.colonnes = settings_from_json(member(j, "colonnes"));
  p.cellules = settings_from_json(member(j, "cellules"));
  return p;
}

Json preferences_to_json(const AlignmentPreferences& p) {
  return Json{{"densiteGlobale", key_of(p.densite_globale)},
              {"colonnes", settings_to_json(p.colonnes)},
              {"cellules", settings_to_json(p.cellules)}};
}

// Each orientation overwrites the OrientationMemory default only when its key holds a known
// orientation, so "paysage" leaves the default in place.
OrientationMemory orientation_memory_from_json(const Json& j) {
  OrientationMemory m;
  auto read = [&](std::string_view key, Orientation& into) {
    if (auto o = enum_of(j, key, orientation_from_key)) into = *o;
  };
  read("fiche", m.fiche);
  read("liste", m.liste);
  read("vierge", m.vierge);
  read("contrat", m.contrat);
  read("derniere", m.derniere);
  return m;
}

Json orientation_memory_to_json(const OrientationMemory& m) {
  return Json{{"fiche", key_of(m.fiche)},
              {"liste", key_of(m.liste)},
              {"vierge", key_of(m.vierge)},
              {"contrat", key_of(m.contrat)},
              {"derniere", key_of(m.derniere)}};
}

// Stored values may come as JSON text or as JSON already parsed. Non-strings are returned
// unchanged, and text is parsed with exceptions off.
Json parse_stored(const Json& stored) {
  if (!stored.is_string()) return stored;
  // Unreadable text counts as nothing stored, never as an error.
  Json parsed = Json::parse(stored.get<std::string>(), nullptr, false);
  return parsed.is_discarded() ? Json() : parsed;
}

// Maps each PageGeometry member to its camelCase French key, with no conversion of units.
Json geometry_to_json(const PageGeometry& g) {
  return Json{{"orientation", key_of(g.orientation)},
              {"nom", g.name},
              {"libelle", g.label},
              {"libelleCourt", g.short_label},
              {"formatMm", g.size_mm},
              {"largeurPagePt", g.page_width_pt},
              {"hauteurPagePt", g.page_height_pt},
              {"largeurUtilePt", g.usable_width_pt},
              {"margePdfPt", g.pdf_margin_pt},
              {"margeImpressionMm", g.print_margin_mm},
              {"colonnesListeMax", g.max_list_columns},
              {"champsViergeMax", g.max_blank_fields},
              {"taillePolicePdf", g.base_font_pt},
              {"largeurApercuPx", g.preview_width_px},
              {"hauteurApercuPx", g.preview_height_px},
              {"lignesParPageApercu", g.preview_rows_per_page}};
}

// "nombrePages" is the page count, and the subtitle is passed through unchanged.
Json preview_to_json(const std::vector<PreviewPage>& pages, std::string_view subtitle) {
  Json list = Json::array();
  for (const PreviewPage& p : pages) {
    list.push_back(Json{{"numero", p.number},
                        {"debut", p.first_row},
                        {"fin", p.end_row},
                        {"dernierePage", p.last},
                        {"ligneTotaux", p.totals},
                        {"piedDePage", p.footer}});
  }
  return Json{{"nombrePages", pages.size()}, {"sousTitre", subtitle}, {"pages", std::move(list)}};
}

// Every key is always present. Absent logo, amount line, signature, images and signatory are
// written as null so that readers need not test for missing keys.
Json frame_to_json(const DocumentFrame& f) {
  Json j{{"enTeteGauche", f.header_left},
         {"logo", f.logo ? Json(*f.logo) : Json(nullptr)},
         {"enTeteDroite", f.header_right},
         {"ligneFormat", f.format_line},
         {"titre", f.title}};
  j["sommeEnLettres"] = f.amount_in_words ? Json{{"intitule", f.amount_in_words->caption},
                                                 {"texte", f.amount_in_words->words}}
                                          : Json(nullptr);
  if (f.signature) {
    const SignatureBlock& s = *f.signature;
    j["signature"] = Json{{"lieuDate", s.place_and_date},
                          {"fonction", s.function},
                          {"imageSignature", s.signature_image ? Json(*s.signature_image) : Json()},
                          {"imageCachet", s.stamp_image ? Json(*s.stamp_image) : Json()},
                          {"mention", s.note},
                          {"signataire", s.signatory ? Json(*s.signatory) : Json()}};
  } else {
    j["signature"] = nullptr;
  }
  return j;
}

}  // namespace solvane::documents
