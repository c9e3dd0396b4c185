#include "codepage/cp850_glyphs.hpp"

#include <array>
#include <cstddef>

namespace taviro {

namespace {

// What the PC shows for each byte. 0 is a blank; 1-31 and 127 are the PC's glyphs, so
// no byte ever reaches the terminal as a control character; 32-126 are ASCII and
// 128-255 are code page 850 proper (not 437: 0xDD is ¦, 0xF0 a soft hyphen).
// clang-format off
constexpr std::array<char16_t, 256> kGlyphs = {
    // 0x00
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    // 0x10
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    // 0x20
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    // 0x50
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    // 0x60
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    // 0x70
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    // 0x80
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    // 0x90
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'ø', u'£', u'Ø', u'×', u'ƒ',
    // 0xA0
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'®', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    // 0xB0
    u'░', u'▒', u'▓', u'│', u'┤', u'Á', u'Â', u'À', u'©', u'╣', u'║', u'╗', u'╝', u'¢', u'¥', u'┐',
    // 0xC0
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'ã', u'Ã', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'¤',
    // 0xD0
    u'ð', u'Ð', u'Ê', u'Ë', u'È', u'ı', u'Í', u'Î', u'Ï', u'┘', u'┌', u'█', u'▄', u'¦', u'Ì', u'▀',
    // 0xE0
    u'Ó', u'ß', u'Ô', u'Ò', u'õ', u'Õ', u'µ', u'þ', u'Þ', u'Ú', u'Û', u'Ù', u'ý', u'Ý', u'¯', u'´',
    // 0xF0
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■', u'\u00A0',
};
// clang-format on

// The main-window frame's corners, which code page 850 lacks, take the place of the
// letters at these bytes in cells marked as line drawing.
char16_t LineDrawingGlyph(std::uint8_t byte) {
  switch (byte) {
    case 184:
      return u'╕';
    case 190:
      return u'╛';
    case 212:
      return u'╘';
    case 213:
      return u'╒';
    default:
      return kGlyphs[byte];
  }
}

}  // namespace

int Cp850ByteOfGlyph(char32_t code_point, bool pc_glyphs) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
  for (int b = 0x80; b < 256; ++b) {
    if (kGlyphs[static_cast<std::size_t>(b)] == code_point) return b;
  }
  if (!pc_glyphs) return -1;
  for (int b = 1; b < 0x20; ++b) {
    if (kGlyphs[static_cast<std::size_t>(b)] == code_point) return b;
  }
  if (code_point == kGlyphs[0x7F]) return 0x7F;
  for (const int b : {184, 190, 212, 213}) {
    if (LineDrawingGlyph(static_cast<std::uint8_t>(b)) == code_point) return b;
  }
  return -1;
}

char32_t Cp850Glyph(std::uint8_t byte, bool line_drawing) {
  return line_drawing ? LineDrawingGlyph(byte) : kGlyphs[byte];
}

}  // namespace taviro
