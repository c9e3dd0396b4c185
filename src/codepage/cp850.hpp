// Code page 850: every screen text, name and cell inside the program is one CP850 byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace taviro {

// Unicode of a CP850 byte as the terminal shows it: 0 shows as a blank, 1-31 and 127
// as their PC glyphs (24 up arrow, 25 down arrow, ...). line_drawing selects the frame
// corners for bytes 184, 190, 212 and 213 (see Cell::line_drawing).
char32_t Cp850ToUnicode(std::uint8_t byte, bool line_drawing = false);

// CP850 byte of a typed character, or -1 when code page 850 has no such character.
int UnicodeToCp850(char32_t code_point);

// Converts a UTF-8 source literal to CP850. Characters without a CP850 form become '?'.
// The PC glyphs of bytes 1-31 and 127 (↑ for 24) and the main-window frame corners
// give their bytes; ASCII control characters stay as they are.
std::string Cp(std::string_view utf8);

// The other way, for standard output: CP850 text as the terminal shows it, in UTF-8.
std::string Utf8(std::string_view cp850);

// A byte as printed pages carry it: one below 32 or 127 (a name may hold one) shows on
// the screen as a glyph but would be a command to a printer, and prints as "?".
constexpr std::uint8_t PrintedByte(std::uint8_t byte) {
  return byte < 32 || byte == 127 ? static_cast<std::uint8_t>('?') : byte;
}
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace taviro
