// The printer as the course's printers take it: the screen's code page 850 bytes as
// they stand, each row ended by CR LF, two more CR LF after the page; the set-up string
// and the page-eject character go before the page when due. A page that fails part-way
// is taken back where the device can (a file); elsewhere a retry sends only the rest.
#pragma once

#include "platform/printer_device.hpp"
#include "report/printer_port.hpp"

namespace taviro {

class RawPrinter : public PrinterPort {
 public:
  explicit RawPrinter(PrinterDevice& device) : device_(device) {}

  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override;
  void ClearError() override { device_.TakeError(); }

 private:
  PrinterDevice& device_;
};

}  // namespace taviro
