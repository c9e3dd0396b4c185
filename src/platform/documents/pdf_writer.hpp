// Printed screen pages as a PDF: one A4 portrait sheet per sheet of paper the printer
// would have used, its screen pages one below the other in DejaVu Sans Mono, black on
// white. Box-drawing and block characters are drawn as shapes that fill their cells to
// the edges, so frames and bars join from cell to cell as on the text screen.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/cells.hpp"

namespace taviro {

struct PdfResult {
  bool ok = false;
  std::string error;    // French, for the user; empty when ok
  int write_error = 0;  // the errno of a failed write, else 0
};

// The screen pages of one sheet, top to bottom (two with the usual page ejects).
using PdfSheet = std::vector<ScreenCells>;

// Writes the whole document to an open file, pipe or socket, which stays open. The
// error is the system's reason for a failed write. A document needs one sheet at
// least.
PdfResult WritePdf(const std::vector<PdfSheet>& sheets, int fd);
// The same into memory, for a printer that takes the document as bytes.
PdfResult RenderPdf(const std::vector<PdfSheet>& sheets, std::string& bytes);

}  // namespace taviro
