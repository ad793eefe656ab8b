// The A4 document: the one description of every printable output (record
// card, list, blank paper form, reports, journal). The viewer, the PDF writer
// and the print page all draw from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::documents {

enum class Orientation { Portrait, Landscape };
// The kinds of document the module screen and the orientation memory know.
enum class DocumentType { Fiche, Liste, Vierge, Contrat };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class Density { Compact, Normal, Confort };
enum class Frame { None, Simple, Juridique };

// Data keys of the values above ("portrait", "landscape", "left", ...).
std::string_view key_of(Orientation o);
std::string_view key_of(DocumentType t);
std::string_view key_of(HAlign h);
std::string_view key_of(VAlign v);
std::string_view key_of(Density d);
std::string_view key_of(Frame f);
std::optional<Orientation> orientation_from_key(std::string_view key);
std::optional<DocumentType> document_type_from_key(std::string_view key);
std::optional<HAlign> halign_from_key(std::string_view key);
std::optional<VAlign> valign_from_key(std::string_view key);
std::optional<Density> density_from_key(std::string_view key);
std::optional<Frame> frame_from_key(std::string_view key);

// Part of a cell's layout, as a preference or a document stores it.
struct CellSetting {
  std::optional<HAlign> h;
  std::optional<VAlign> v;
  std::optional<Density> pad;

  [[nodiscard]] bool empty() const { return !h && !v && !pad; }
  bool operator==(const CellSetting&) const = default;
};

// A cell's layout once every fallback has been applied.
struct CellLayout {
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Middle;
  Density pad = Density::Normal;

  bool operator==(const CellLayout&) const = default;
};

// The organisation profile; the initial values are the defaults that fill in
// whatever a stored profile lacks.
struct Structure {
  std::string nom_organisme = "Mon Entreprise";
  std::vector<std::string> niveaux;
  std::string pays_code = "CG";
  std::string devise = "FCFA";
  std::string mentions_droite = "République du Congo\nDevise : FCFA (XAF)";
  std::string ville_signature = "Brazzaville";
  std::string signataire_titre;
  std::string signataire_nom;
  std::string signataire_fonction = "Le Responsable";
  bool afficher_logo = false;
  bool apposer_signature = false;
  bool apposer_cachet = false;
  std::optional<std::string> logo_data_url;
  std::optional<std::string> signature_data_url;
  std::optional<std::string> cachet_data_url;

  bool operator==(const Structure&) const = default;
};

// One label and value box of a record card.
struct CardPair {
  std::string libelle;
  std::string valeur;
  bool est_montant = false;     // bold, blue, right-aligned on a light blue box
  bool pleine_largeur = false;  // takes a row of its own

  bool operator==(const CardPair&) const = default;
};

struct Section {
  std::string titre;
  std::vector<std::string> paragraphes;
  std::vector<std::string> points;
  Frame encadre = Frame::None;

  bool operator==(const Section&) const = default;
};

struct A4Document {
  std::string titre;
  std::optional<std::string> sous_titre;
  std::optional<std::string> reference;
  std::string date_document;  // "JJ/MM/AAAA"; the viewer shows today when empty
  Structure structure;
  std::vector<CardPair> paires_fiche;
  std::optional<std::string> mention_somme_en_lettres;
  std::vector<Section> sections;
  std::vector<std::string> entetes;  // empty: no table
  std::vector<std::vector<std::string>> lignes;
  std::optional<std::vector<std::string>> ligne_totaux;
  std::vector<HAlign> alignements;  // default per column
  std::vector<CellSetting> alignements_entetes;
  std::vector<std::vector<CellSetting>> alignements_cellules;
  Density densite_tableau = Density::Normal;
  bool signable = true;
  Orientation orientation = Orientation::Portrait;

  bool operator==(const A4Document&) const = default;
};

// What an orientation means on paper, in the PDF and in the preview.
struct PageGeometry {
  Orientation orientation;
  double page_width_pt;
  double page_height_pt;
  double usable_width_pt;
  double pdf_margin_pt;
  int print_margin_mm;
  std::size_t max_list_columns;
  std::size_t max_blank_fields;
  double base_font_pt;
  int preview_width_px;
  int preview_height_px;
  std::size_t preview_rows_per_page;
  std::string_view name;         // "Portrait"
  std::string_view label;        // "Portrait (A4 vertical)"
  std::string_view short_label;  // "A4 Portrait"
  std::string_view size_mm;      // "210 × 297 mm"
};

const PageGeometry& geometry(Orientation o);
// Lists and blank forms are wide; every other document reads best upright.
Orientation recommended_orientation(DocumentType t);

// The first `count` characters of a text, never cutting one in half.
std::string first_characters(std::string_view s, std::size_t count);

}  // namespace solvane::documents
