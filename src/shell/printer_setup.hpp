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

// Loads the module the destination's printer needs (the PDF writer), which then stays
// loaded: the French reason when it is missing or broken.
std::optional<std::string> LoadPrinterModule(const Destination& destination);

// With its module loaded: why the destination's file, there already, cannot keep its
// pages before those printed now (a pdf: file that is no PDF), in French, or none.
std::optional<std::string> PrinterFileRefusal(const Destination& destination);

// The printer of the destination (checked already when the command line was read), with
// the printer signals ignored until it goes.
Printer MakePrinter(const Destination& destination);

}  // namespace taviro
