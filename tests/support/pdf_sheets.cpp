/*
 * Writes lists of sheets as whole documents, to a descriptor, into memory or through the module's
 * report. Sheets go in one by one until one is refused, and the document is finished even then,
 * because the finishing step is what yields the result.
 */
#include "support/pdf_sheets.hpp"

#include <memory>

#include "platform/documents/pdf_module.hpp"
#include "support/tmux_session.hpp"

namespace taviro::testing {

namespace {

PdfResult WriteDocument(const std::vector<PdfSheet>& sheets, PdfOutput& output) {
  PdfSheetStream stream(output);
  for (const PdfSheet& sheet : sheets) {
    if (!stream.Add(sheet)) break;
  }
  return stream.Finish();
}

}  // namespace

PdfResult WritePdf(const std::vector<PdfSheet>& sheets, int fd) {
  PdfOutput output;
  output.fd = fd;
  return WriteDocument(sheets, output);
}

PdfResult RenderPdf(const std::vector<PdfSheet>& sheets, std::string& bytes) {
  PdfOutput output;
  output.bytes = &bytes;
  return WriteDocument(sheets, output);
}

PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path) {
  std::string error;
  std::unique_ptr<PdfReportDocument> report = StartPdfReportInModule(error);
  // Without a report there is nothing to finish, so the error is put together here from the path
  // and the module's reason.
  if (report == nullptr) return {false, path + " : " + error};
  for (const PdfSheet& sheet : sheets) {
    if (!report->AddSheet(sheet)) break;
  }
  PdfReportPlan plan;
  plan.title = "TAVIRO";
  return FinishPdfFile(*report, plan, path);
}

std::string PdfPageText(const std::string& path, int page) {
  const std::string number = std::to_string(page);
  // The same number as first and last page limits the text to that page, and the closing "-" sends
  // it to standard output.
  return RunCommand({"pdftotext", "-layout", "-f", number, "-l", number, path, "-"}).out;
}

}  // namespace taviro::testing
