#include "shell/printer_setup.hpp"

#include "codepage/message_words.hpp"
#include "platform/processes/command_printer.hpp"
#include "platform/processes/file_printer.hpp"
#include "report/raw_printer.hpp"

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
  const PageFormat& format = *destination.format;
  Printer printer;
  printer.signals = std::make_unique<PrinterSignalsIgnored>();
  if (NamesEachPart(destination)) {
    auto part_files = std::make_unique<PartFilesPrinter>(destination);
    printer.part_files = part_files.get();
    printer.port = std::move(part_files);
    return printer;
  }
  if (destination.command) {
    printer.device =
        std::make_unique<CommandPrinter>(destination.target, PrinterSignals::kWholeRun);
  } else if (format.encoding != nullptr) {
    printer.device = std::make_unique<FilePrinter>(destination.target, PrinterSignals::kWholeRun);
  }
  if (format.encoding != nullptr) {
    printer.port = std::make_unique<StreamPrinter>(*printer.device, format.encoding);
  } else {
    printer.port = format.document_port(destination.target, printer.device.get());
  }
  return printer;
}

}  // namespace taviro
