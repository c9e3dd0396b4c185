// The printer as a PDF document: the pages between two page ejects make one A4 sheet,
// and each part of a report (the sample description, a student) starts a sheet of its
// own. A report's sheets are drawn as they print; at its end they become the document:
// to a file, after the pages the file held (kept from before the program started, and
// the earlier reports'), the file replaced whole; to a command, each report's document
// goes to one run of it. Each report has its bookmarks (in the automatic run one for
// the sample description and one per student, that student's reports under it) and
// each sheet its footer: the date, "page k / n" over the report's sheets and the
// student's name on a student's sheets.
#pragma once

#include <memory>
#include <optional>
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
  ~PdfPrinter() override;

  // Takes the page into the report's document.
  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override;
  void ClearError() override {}
  void NameReport(Naming naming, const std::string& name) override;
  std::string EndReport(PrinterWait& wait) override;
  PartStart BeginPart(const PartInfo& part, PrinterWait& wait) override;

 private:
  // A bookmark the report will have, before its depth is known.
  enum class Mark { kReport, kPart, kSection };
  struct Bookmark {
    Mark mark;
    std::string title;
    std::size_t sheet;
  };

  // Draws the sheet under way, if any: the next page starts another.
  void EndSheet();
  PdfReportPlan Plan() const;
  void Forget();

  std::string path_;
  PrinterDevice* command_ = nullptr;
  std::unique_ptr<PdfReportDocument> report_;
  std::string failure_;  // why the report's document cannot be made
  PdfSheet sheet_;       // the pages of the sheet under way
  std::string title_;    // the report's name
  // Named before their first page: they open the sheet it goes to.
  std::vector<std::pair<Mark, std::string>> pending_marks_;
  std::optional<std::string> pending_footer_name_;
  std::vector<Bookmark> bookmarks_;
  std::vector<PdfFooterName> footer_names_;
};

}  // namespace taviro
