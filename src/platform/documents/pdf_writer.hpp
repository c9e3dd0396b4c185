// Printed screen pages as a PDF: one A4 portrait sheet per sheet of paper the printer
// would have used, its screen pages one below the other in DejaVu Sans Mono, black on
// white. Box-drawing and block characters are drawn as shapes that fill their cells to
// the edges, so frames and bars join from cell to cell as on the text screen.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/documents/pdf_output.hpp"
#include "platform/terminal/cells.hpp"

namespace taviro {

// The screen pages of one sheet, top to bottom (two with the usual page ejects).
using PdfSheet = std::vector<ScreenCells>;

// A document drawn sheet by sheet as the sheets come: each goes to the output when it
// is drawn, and nothing of it stays in memory but the fonts' glyphs it used.
class PdfSheetStream {
 public:
  explicit PdfSheetStream(PdfOutput& output);
  ~PdfSheetStream();
  PdfSheetStream(const PdfSheetStream&) = delete;
  PdfSheetStream& operator=(const PdfSheetStream&) = delete;

  // Draws the sheet; false when the document can take no more (a failed write).
  bool Add(const PdfSheet& sheet);
  std::size_t sheets() const { return sheets_; }
  // Ends the document (its fonts and cross-references). A document needs one sheet at
  // least.
  PdfResult Finish();

 private:
  struct Drawing;
  PdfOutput& output_;
  std::unique_ptr<Drawing> drawing_;
  std::size_t sheets_ = 0;
};

// A document of sheets that hold only the given footers (UTF-8), one sheet each, each
// where the footer of a sheet of screen pages goes: laid over those sheets, it gives
// them their footers.
PdfResult RenderFooters(const std::vector<std::string>& footers, PdfOutput& output);

}  // namespace taviro
