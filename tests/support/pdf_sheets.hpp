// Whole documents of sheets for the tests, through the PDF writer's own pieces: a
// document to a descriptor or into memory, or a report of the module's added to a file
// as a PDF destination adds it; and a page's text as poppler reads it.
#pragma once

#include <string>
#include <vector>

#include "platform/documents/pdf_writer.hpp"

namespace taviro::testing {

// The error is the system's reason for a failed write; a document needs one sheet.
PdfResult WritePdf(const std::vector<PdfSheet>& sheets, int fd);
PdfResult RenderPdf(const std::vector<PdfSheet>& sheets, std::string& bytes);
PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path);

// The text of one page (from 1) as `pdftotext -layout` reads it; empty without poppler-utils.
std::string PdfPageText(const std::string& path, int page);

}  // namespace taviro::testing
