// A destination whose file name holds {nom} ("pdf:rapports/{nom}.pdf"): each part of a
// report goes to a file of its own, {nom} replaced by the part's name (PartFileName). In
// the automatic run the sample description goes to "echantillon" and each student's pages
// to his own file; a report printed from the menus goes to the chosen individual's. Each
// file is a printer of its own, of the destination's format, made when the part's first
// page comes and checked then as a destination is; it keeps, for a PDF, every page
// printed to it since the start; a file used again goes on as its printer stopped. Within
// one report a second part of the same name (two students called alike) takes "-2", then
// "-3"..., names compared whatever their case, as a FAT file system compares them.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/processes/printer_device.hpp"
#include "report/destination.hpp"
#include "report/printer_port.hpp"

namespace taviro {

// The part's name as it goes into a file name, in UTF-8: "echantillon" for the sample
// description; a student's surname and first name, without their blanks at either end,
// joined by "-" (the one that is empty left out; "eleve" when both are). Letters, accents
// included, digits, "-", "_" and "." stay; every other byte (a blank, "/", a control byte,
// a sign) becomes "_", and so does a "." that would start the name (a hidden file).
std::string PartFileName(const PartInfo& part);
// The file name with each {nom} replaced by the part's name.
std::string PartFilePath(std::string_view file_with_mark, std::string_view part_name);

class PartFilesPrinter : public PrinterPort {
 public:
  explicit PartFilesPrinter(Destination destination);

  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override;
  void ClearError() override;
  // Each file's printer gets the names and the part as its own printer would: a PDF
  // titles, bookmarks and footers its pages with them.
  void NameReport(Naming naming, const std::string& name) override;
  std::string EndReport(PrinterWait& wait) override;
  PartStart BeginPart(const PartInfo& part, PrinterWait& wait) override;

  // How many files were printed to since the start.
  std::size_t files() const { return files_.size(); }

 private:
  struct File {
    std::unique_ptr<PrinterDevice> device;  // a stream format's file; none for a document's
    std::unique_ptr<PrinterPort> port;
    // The printer's flags as this file's pages left them.
    bool setup_pending = true;
    bool eject_toggle = true;
  };
  // The file of the part under way, made at its first page; or why it cannot be.
  std::variant<File*, std::string> PartFile(PrinterWait& wait);
  // Ends the part under way: its file is closed, or its document written.
  std::string EndPart(PrinterWait& wait);

  Destination destination_;
  std::string name_;  // the part under way's name in this report, numbered (CP850)
  std::string path_;  // and its file
  File* current_ = nullptr;
  std::map<std::string, File> files_;  // by path
  std::set<std::string> taken_;        // the parts' names in this report, in capitals
  PartInfo part_;                      // the part under way
  std::string report_name_;            // the report's name, as the menus name it
  std::vector<std::string> sections_;  // named before the part's first page
};

}  // namespace taviro
