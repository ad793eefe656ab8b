// How the A4 viewer cuts a document into sheets, and the lines it writes
// that the document leaves to it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solvane/documents/model.hpp"

namespace solvane::documents {

struct PreviewPage {
  std::size_t number = 1;     // from 1
  std::size_t first_row = 0;  // the table rows [first_row, end_row) of this sheet
  std::size_t end_row = 0;
  bool last = false;    // totals, amount in words and signature go on the last sheet only
  bool totals = false;  // the totals row closes this sheet's table
  std::string footer;   // "A4 Portrait · Page 1 sur 3"
};

// A card, a document with sections or a certificate is one sheet; a table is
// cut into sheets of the orientation's row count.
std::vector<PreviewPage> preview_pages(const A4Document& doc, Orientation orientation,
                                       bool certificate = false);

// "<short label> · Page <n> sur <m>", the footer of the viewer and of the PDF.
std::string page_footer(Orientation orientation, std::size_t page, std::size_t pages);

// The subtitle under the title: the document's own, else its format and
// column count.
std::string preview_subtitle(const A4Document& doc, Orientation orientation);

}  // namespace solvane::documents
