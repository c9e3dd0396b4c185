// The glyph table of code page 850: what the terminal shows for each byte, and the
// byte of a shown or typed character. The conversions of cp850.hpp build on it; the
// terminal backend uses it directly.
#pragma once

#include <cstdint>

namespace taviro {

// Unicode glyph of a byte: never a control character (0 is a blank, 1-31 and 127 the
// PC glyphs). line_drawing gives the frame corners ╕ ╛ ╘ ╒ for 184, 190, 212, 213.
char32_t Cp850Glyph(std::uint8_t byte, bool line_drawing);

// Byte whose glyph is the code point, or -1. Without pc_glyphs only the characters of
// code page 850 proper count (32-126, 128-255); with it also the PC glyphs of 1-31 and
// 127 and the four frame corners.
int Cp850ByteOfGlyph(char32_t code_point, bool pc_glyphs);

}  // namespace taviro
