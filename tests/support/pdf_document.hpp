// A PDF read back with qpdf's library: its bookmarks, properties and language, as a
// reader would see them.
#pragma once

#include <string>
#include <vector>

namespace taviro::testing {

struct PdfDocumentView {
  bool read = false;  // the file is a PDF qpdf reads
  int pages = 0;
  // The bookmarks in order, each as "title @page" behind two blanks a level.
  std::vector<std::string> bookmarks;
  std::string title, creator, creation_date, language;
};

PdfDocumentView ReadPdfDocument(const std::string& path);

}  // namespace taviro::testing
