// The printer's settings (IMP.DAT) and the state of the printed page stream.
#pragma once

#include <cstdint>
#include <span>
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

// Sets the printer settings from the bytes of IMP.DAT; unusable bytes change nothing.
// The first line is the page-eject character as a decimal number (a comment may follow
// a blank), the second the set-up string (cut at 255 bytes); a Ctrl-Z ends the file.
// Only the eject character and the set-up string change.
void ParsePrinterSettings(std::span<const std::uint8_t> bytes, PrinterState& printer);

// Reads the start of IMP.DAT and parses it; a missing or unreadable file changes nothing.
void ReadPrinterSettings(const std::string& path, PrinterState& printer);

}  // namespace taviro
