// The printers that take a stream of bytes from a device: raw, the screen's code page
// 850 bytes as the course's printers take them (each row ended by CR LF, two more CR LF
// after the page, the set-up string and the page-eject character before the page when
// due), and text, the pages as UTF-8 lines with a form feed at each page eject but the
// one that would open a document (a blank sheet for paps, enscript, a2ps or lp). A page
// that fails part-way is taken back where the device can (a file); elsewhere a retry
// sends only the rest.
#pragma once

#include <cstddef>
#include <string>

#include "platform/processes/printer_device.hpp"
#include "report/printer_port.hpp"

namespace taviro {

// A page's bytes, and how many of them are the set-up string that opens them.
struct PageBytes {
  std::string bytes;
  std::size_t setup_size = 0;
};
// `opens_document`: the printer holds nothing yet of the document the page joins.
PageBytes RawPageBytes(const PrintedPage& page, bool opens_document = false);
// One line a screen row, trailing blanks removed, LF ends; the glyph of each cell as the
// screen shows it (the main-window corners as frame corners). No set-up string; a form
// feed first at a page eject, unless the page opens the document.
PageBytes TextPageBytes(const PrintedPage& page, bool opens_document);

class StreamPrinter : public PrinterPort {
 public:
  using Encoding = PageBytes (*)(const PrintedPage& page, bool opens_document);
  StreamPrinter(PrinterDevice& device, Encoding encoding) : device_(device), encoding_(encoding) {}

  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override;
  void ClearError() override { device_.TakeError(); }
  std::string EndReport(PrinterWait& wait) override;

 private:
  PrinterDevice& device_;
  Encoding encoding_;
  // Whether the page being printed opens its document, as found at its first attempt: a
  // retry sends the rest of the same bytes.
  bool page_opens_document_ = false;
};

class RawPrinter : public StreamPrinter {
 public:
  explicit RawPrinter(PrinterDevice& device) : StreamPrinter(device, RawPageBytes) {}
};

}  // namespace taviro
