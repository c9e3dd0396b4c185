// Documents made of documents, with qpdf: the pages of an earlier document followed by a
// report's, copied object by object with their stream data as they are (never decoded,
// drawn or compressed again), the report's footers laid over its sheets, the bookmarks
// added after the earlier ones, and the document's properties and language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/documents/pdf_output.hpp"

namespace taviro {

struct PdfAssembly {
  const std::string* earlier = nullptr;  // the earlier document's path, or none
  int report_fd = -1;                    // the report's document (read from its start)
  // Documents of one footer per report sheet, in the sheets' order, each for a batch of
  // them.
  std::vector<std::string> footers;
  std::string title;  // the title, when the earlier document has none
  std::string date;   // now, as a PDF date (D:YYYYMMDDHHmmSS+HH'mm')
  std::vector<PdfBookmark> bookmarks;
};

PdfResult AssemblePdf(const PdfAssembly& assembly, PdfOutput& output);

// Why the file is no PDF whose pages can be kept, in French, or none. An empty file is
// a document with no pages.
std::optional<std::string> PdfReadRefusal(const std::string& path);

}  // namespace taviro
