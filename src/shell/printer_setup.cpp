#include "shell/printer_setup.hpp"

#include "platform/file_printer.hpp"
#include "report/raw_printer.hpp"

namespace taviro {

std::variant<Printer, std::string> MakePrinter(const Destination& destination) {
  Printer printer;
  if (destination.format == PageFormat::kRaw && !destination.command) {
    printer.device = std::make_unique<FilePrinter>(destination.target);
    printer.port = std::make_unique<RawPrinter>(*printer.device);
    return printer;
  }
  return std::string("format pas encore disponible");
}

}  // namespace taviro
