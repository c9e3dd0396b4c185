// The printer port of a destination, with the device it writes to.
#pragma once

#include <memory>

#include "platform/printer_device.hpp"
#include "report/destination.hpp"
#include "report/printer_port.hpp"

namespace taviro {

struct Printer {
  std::unique_ptr<PrinterDevice> device;
  std::unique_ptr<PrinterPort> port;
};

// The printer of the destination (checked already when the command line was read).
Printer MakePrinter(const Destination& destination);

}  // namespace taviro
