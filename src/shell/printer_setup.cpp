/*
 * Checks whether a destination can take pages, then builds its printer. The module and file checks
 * come first and yield a refusal; MakePrinter has no way to return one, so callers check
 * beforehand.
 */
#include "shell/printer_setup.hpp"

#include "codepage/message_words.hpp"

namespace taviro {

std::optional<PrinterRefusal> PrinterRefusalAtStart(const Destination& destination) {
  if (destination.format->load_module != nullptr) {
    if (auto reason = destination.format->load_module()) return PrinterRefusal{std::move(*reason)};
  }
  if (const auto reason = PrinterFileRefusal(destination)) {
    return PrinterRefusal{Quoted(destination.target) + " : destination inutilisable : " + *reason,
                          true};
  }
  return std::nullopt;
}

Printer MakePrinter(const Destination& destination) {
  Printer printer;
  printer.signals = std::make_unique<PrinterSignalsIgnored>();
  if (NamesEachPart(destination)) {
    auto part_files = std::make_unique<PartFilesPrinter>(destination);
    // The plain pointer is taken before the move. Moving the unique_ptr leaves the object where it
    // is, so the pointer stays valid while port owns it.
    printer.part_files = part_files.get();
    printer.port = std::move(part_files);
    return printer;
  }
  DestinationPrinter made = MakeDestinationPrinter(destination);
  printer.device = std::move(made.device);
  printer.port = std::move(made.port);
  return printer;
}

}  // namespace taviro
