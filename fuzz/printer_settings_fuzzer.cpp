// Fuzzes the parser of the printer settings file (IMP.DAT).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_check.hpp"
#include "report/printer_settings.hpp"

// Parses the same bytes into two states, one holding the defaults and one holding other values, to
// tell a setting read from the file from one left as it was. When there is a Ctrl-Z, a third
// parse, of the bytes before the first one, must give the same settings as the first parse.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  const std::span<const std::uint8_t> bytes(data, size);

  const PrinterState defaults;
  PrinterState printer;
  ParsePrinterSettings(bytes, printer);
  Check(printer.setup.size() <= 255, "the set-up string is at most 255 bytes");
  Check(printer.setup.find('\n') == std::string::npos, "the set-up string is one line");
  Check(printer.setup.find('\x1a') == std::string::npos, "a Ctrl-Z ends the file");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // An unusable file leaves the default string, which need not occur in the text.
  Check(text.find(printer.setup) != std::string_view::npos || printer.setup == defaults.setup,
        "the set-up string comes from the file");
  Check(printer.setup_pending == defaults.setup_pending &&
            printer.eject_toggle == defaults.eject_toggle,
        "the page stream's flags are not settings");

  // A usable file sets both settings, whatever they were; an unusable one leaves both.
  PrinterState other;
  other.eject_char = 99;
  other.setup = "other";
  other.setup_pending = false;
  other.eject_toggle = false;
  ParsePrinterSettings(bytes, other);
  // kept is also true when the file spells out the defaults. other_kept is then false, and the
  // second half of the check passes because both states hold the file's values.
  const bool kept = printer.eject_char == defaults.eject_char && printer.setup == defaults.setup;
  const bool other_kept = other.eject_char == 99 && other.setup == "other";
  Check((kept && other_kept) ||
            (other.eject_char == printer.eject_char && other.setup == printer.setup),
        "the settings come from the file alone, or stay");
  Check(!other.setup_pending && !other.eject_toggle, "the flags stay as they were");

  // Nothing after the first Ctrl-Z counts.
  const auto eof = std::find(bytes.begin(), bytes.end(), std::uint8_t{0x1a});
  if (eof != bytes.end()) {
    // The Ctrl-Z itself is left out: with it at offset 5, bytes 0 to 4 are parsed.
    PrinterState cut;
    ParsePrinterSettings(bytes.first(static_cast<std::size_t>(eof - bytes.begin())), cut);
    Check(cut.eject_char == printer.eject_char && cut.setup == printer.setup,
          "the file ends at its first Ctrl-Z");
  }
  return 0;
}
