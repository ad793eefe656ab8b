/*
 * Cuts a document into preview sheets and writes their footers and the fallback subtitle. Page
 * geometry decides how many table rows fit on a sheet, except for documents that always preview as
 * one sheet.
 */
#include "solvane/documents/preview.hpp"

#include <algorithm>

namespace solvane::documents {

std::string page_footer(Orientation orientation, std::size_t page, std::size_t pages) {
  return std::string(geometry(orientation).short_label) + " · Page " + std::to_string(page) +
         " sur " + std::to_string(pages);
}

std::vector<PreviewPage> preview_pages(const A4Document& doc, Orientation orientation,
                                       bool certificate) {
  // Without headers there is no table, so the rows are ignored.
  const std::size_t rows = doc.entetes.empty() ? 0 : doc.lignes.size();
  // Cards, sectioned documents and certificates are never split into several sheets.
  const bool single = certificate || !doc.paires_fiche.empty() || !doc.sections.empty();
  const std::size_t per_page =
      single ? std::max<std::size_t>(rows, 1) : geometry(orientation).preview_rows_per_page;
  // This is a ceiling division. For example, 40 rows at 18 per page give 3 sheets. Zero rows still
  // give one empty sheet.
  const std::size_t count = rows == 0 ? 1 : (rows + per_page - 1) / per_page;

  std::vector<PreviewPage> pages;
  pages.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    PreviewPage p;
    p.number = i + 1;
    // The min clamps keep the ranges inside the row count; the last sheet of 40 at 18 per page
    // ends at 40.
    p.first_row = std::min(rows, i * per_page);
    p.end_row = std::min(rows, p.first_row + per_page);
    p.last = i + 1 == count;
    // The totals row appears only on the last sheet, and only when the document is a table.
    p.totals = p.last && doc.ligne_totaux.has_value() && !doc.entetes.empty();
    p.footer = page_footer(orientation, p.number, count);
    pages.push_back(std::move(p));
  }
  return pages;
}

std::string preview_subtitle(const A4Document& doc, Orientation orientation) {
  // A subtitle that is present but empty falls back to the format line.
  if (doc.sous_titre && !doc.sous_titre->empty()) return *doc.sous_titre;
  const PageGeometry& g = geometry(orientation);
  std::string line = "Format " + std::string(g.label) + " (" + std::string(g.size_mm) + ")";
  if (!doc.entetes.empty()) line += " · " + std::to_string(doc.entetes.size()) + " colonnes";
  return line;
}

}  // namespace solvane::documents
