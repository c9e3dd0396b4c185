// One report's PDF as it prints: its sheets are drawn as they come into a document that
// streams to an unnamed temporary file, and at the report's end that document becomes
// the destination's, after the pages the destination held already (copied, never drawn
// again), with its footers, its bookmarks and the document's properties. Made in the
// module taviro-pdf.so (platform/documents/pdf_module); the types are the program's.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/documents/pdf_writer.hpp"

namespace taviro {

// From its first sheet on, the report's sheets carry this name in their footer (UTF-8;
// empty: none).
struct PdfFooterName {
  std::size_t first_sheet = 0;
  std::string name;
};

struct PdfReportPlan {
  // The report's name as the menus name it (UTF-8); the document's title is it and the
  // date, unless the document had a title already.
  std::string title;
  std::vector<PdfBookmark> bookmarks;       // in order of their sheets
  std::vector<PdfFooterName> footer_names;  // in order of their sheets
};

class PdfReportDocument {
 public:
  virtual ~PdfReportDocument() = default;
  // Draws the next sheet; false when the document can take no more (Finish says why).
  virtual bool AddSheet(const PdfSheet& sheet) = 0;
  virtual std::size_t sheets() const = 0;
  // Writes the document to the output: the pages of the PDF file `earlier` first, when
  // there is one (an empty file holds none), then the report's sheets, each with its
  // footer (the date, "page k / n" over the report's sheets, the name), the earlier
  // bookmarks and the report's after them. The French reason when that failed.
  virtual PdfResult Finish(const PdfReportPlan& plan, const std::string* earlier,
                           PdfOutput& output) = 0;
};

// A new report's document; null with the French reason when its temporary file cannot
// be made.
std::unique_ptr<PdfReportDocument> StartPdfReport(std::string& error);

}  // namespace taviro
