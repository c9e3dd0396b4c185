// The printer port of a destination, with the device it writes to.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/processes/printer_device.hpp"
#include "platform/processes/printer_signals.hpp"
#include "report/destination.hpp"
#include "report/part_files_printer.hpp"
#include "report/printer_port.hpp"

namespace taviro {

struct Printer {
  // SIGPIPE and SIGXFSZ ignored once while the printer lives (the whole run), not
  // around every page; first, so that it goes last.
  std::unique_ptr<PrinterSignalsIgnored> signals;
  std::unique_ptr<PrinterDevice> device;
  std::unique_ptr<PrinterPort> port;
  // The port, when the destination's file name holds {nom}: a file for each part.
  const PartFilesPrinter* part_files = nullptr;
};

// Why the destination cannot take pages, in French: the module its printer needs (the PDF
// writer, loaded now and kept) missing or broken (a failure), or a file there already
// that cannot keep its pages (a usage error), or none.
struct PrinterRefusal {
  std::string message;
  bool usage = false;
};
std::optional<PrinterRefusal> PrinterRefusalAtStart(const Destination& destination);

// The printer of the destination (checked already when the command line was read), with
// the printer signals ignored until it goes.
Printer MakePrinter(const Destination& destination);

}  // namespace taviro
