// The printer's settings (IMP.DAT) and the state of the printed page stream.
#pragma once

#include <cstdint>
#include <string>

namespace taviro {

struct PrinterState {
  std::uint8_t eject_char = 12;
  std::string setup =
      "\x1b"
      "CF";
  bool setup_pending = true;
  bool eject_toggle = true;
};

// Reads IMP.DAT into the printer settings; a missing or unusable file changes nothing.
// The first line is the page-eject character as a decimal number (a comment may follow
// a blank), the second the set-up string (cut at 255 bytes); a Ctrl-Z ends the file.
void ReadPrinterSettings(const std::string& path, PrinterState& printer);

}  // namespace taviro
