#include "shell/printer_setup.hpp"

#include "platform/documents/pdf_module.hpp"
#include "platform/processes/command_printer.hpp"
#include "platform/processes/file_printer.hpp"
#include "report/pdf_printer.hpp"
#include "report/raw_printer.hpp"

namespace taviro {

std::optional<std::string> LoadPrinterModule(const Destination& destination) {
  if (destination.format != PageFormat::kPdf) return std::nullopt;
  return LoadPdfModule();
}

Printer MakePrinter(const Destination& destination) {
  Printer printer;
  printer.signals = std::make_unique<PrinterSignalsIgnored>();
  if (destination.command) {
    printer.device =
        std::make_unique<CommandPrinter>(destination.target, PrinterSignals::kWholeRun);
  } else if (destination.format != PageFormat::kPdf) {
    printer.device = std::make_unique<FilePrinter>(destination.target, PrinterSignals::kWholeRun);
  }
  switch (destination.format) {
    case PageFormat::kRaw:
      printer.port = std::make_unique<RawPrinter>(*printer.device);
      break;
    case PageFormat::kText:
      printer.port = std::make_unique<StreamPrinter>(*printer.device, TextPageBytes);
      break;
    case PageFormat::kPdf:
      printer.port = printer.device ? std::make_unique<PdfPrinter>(*printer.device)
                                    : std::make_unique<PdfPrinter>(destination.target);
      break;
  }
  return printer;
}

}  // namespace taviro
