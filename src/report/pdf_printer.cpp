#include "report/pdf_printer.hpp"

#include <string_view>
#include <utility>

namespace taviro {

PdfPrinter::PdfPrinter(std::string path) : path_(std::move(path)) {}

PdfPrinter::PdfPrinter(PrinterDevice& command) : command_(&command) {}

void PdfPrinter::Add(std::vector<PdfSheet>& sheets, const PrintedPage& page) {
  // A page eject starts a sheet, as it starts one in the printer.
  if (sheets.empty() || page.eject) sheets.emplace_back();
  sheets.back().push_back(page.cells);
}

PrintResult PdfPrinter::Print(const PrintedPage& page, PrinterWait& /*wait*/) {
  if (command_ != nullptr) {
    Add(report_, page);
  } else {
    Add(document_, page);
  }
  printed_in_report_ = true;
  return {true, true, 1, page.setup.has_value(), true, {}};
}

std::string PdfPrinter::EndReport(PrinterWait& wait) {
  if (!std::exchange(printed_in_report_, false)) return {};
  // The document is drawn whole now: the screen as the report left it is shown first.
  wait.ShowScreen();
  if (command_ == nullptr) {
    const PdfResult written = WritePdfFileInModule(document_, path_);
    return written.error;  // it names the file
  }
  std::string bytes;
  const PdfResult rendered = RenderPdfInModule(report_, bytes);
  report_.clear();
  if (!rendered.ok) return rendered.error;
  const std::size_t sent = command_->Write(bytes, wait);
  const bool failed = command_->TakeError() || sent != bytes.size();
  std::string cause = failed ? command_->ErrorText() : std::string();
  const std::string ended = command_->Finish(wait);
  return cause.empty() ? ended : cause;
}

}  // namespace taviro
