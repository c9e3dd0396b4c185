// The formats of printed pages, one entry each: the word that names it in
// [FORMAT:]TARGET, its line in --help, and how its pages are printed. The destination's
// parser and its error text, --help and the printer set up at start are made from it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/processes/printer_device.hpp"
#include "report/printer_port.hpp"
#include "report/raw_printer.hpp"

namespace taviro {

struct PageFormat {
  std::string_view word;  // read whatever its case
  std::string_view help;  // UTF-8: what --help says of it after the word
  // A format of pages as a stream of bytes: each page's bytes, for the destination's file
  // or command (StreamPrinter).
  StreamPrinter::Encoding encoding = nullptr;
  // A format of whole documents: its port, which sends each report's document to the
  // command's device or, with none, writes its file anew, whole, at the end of each
  // report (so the file must be one that can be replaced).
  std::unique_ptr<PrinterPort> (*document_port)(const std::string& target,
                                                PrinterDevice* command) = nullptr;
  // The module the format's writer is in, loaded at start: the French reason when it is
  // missing or broken.
  std::optional<std::string> (*load_module)() = nullptr;
  // With the module loaded: why the file the pages go to, there before the program
  // starts, cannot keep its pages before them (a file of another kind), or none.
  std::optional<std::string> (*file_refusal)(const std::string& target) = nullptr;
};

// Every format; the first is the default.
std::span<const PageFormat> PageFormats();
const PageFormat& DefaultPageFormat();
// The format the word names, whatever its case, or nullptr.
const PageFormat* PageFormatOfWord(std::string_view word);
// The words, as a French list: "raw, text ou pdf".
std::string PageFormatWords();
// The lines of --help that name each format, one a line after two blanks.
std::string PageFormatHelp();

}  // namespace taviro
