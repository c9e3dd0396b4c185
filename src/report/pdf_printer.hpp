// The printer as a PDF document: the pages between two page ejects make one A4 sheet.
// To a file, the document holds every page printed since the program started and is
// written anew, whole, at the end of each report that printed (so the file is always a
// complete PDF); to a command, each report's pages go to one run of it as a document.
#pragma once

#include <string>
#include <vector>

#include "platform/documents/pdf_module.hpp"
#include "platform/processes/printer_device.hpp"
#include "report/printer_port.hpp"

namespace taviro {

class PdfPrinter : public PrinterPort {
 public:
  // The document goes to the file at `path`.
  explicit PdfPrinter(std::string path);
  // The document of each report goes to the device (a command).
  explicit PdfPrinter(PrinterDevice& command);

  // Takes the page into the document: it is printed when the report ends.
  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override;
  void ClearError() override {}
  std::string EndReport(PrinterWait& wait) override;

 private:
  static void Add(std::vector<PdfSheet>& sheets, const PrintedPage& page);

  std::string path_;
  PrinterDevice* command_ = nullptr;
  std::vector<PdfSheet> document_;  // every page since start (to a file)
  std::vector<PdfSheet> report_;    // the pages of the report under way (to a command)
  bool printed_in_report_ = false;
};

}  // namespace taviro
