#include "textui/cp850.hpp"

#include <array>

namespace taviro {

namespace {

// What the PC shows for each byte. 0 is a blank; 1-31 and 127 are the PC's glyphs, so
// no byte ever reaches the terminal as a control character; 32-126 are ASCII and
// 128-255 are code page 850 proper (not 437: 0xDD is ¦, 0xF0 a soft hyphen).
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
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■',
    u'\u00A0',
};

// The main-window frame's corners, which code page 850 lacks, take the place of the
// letters at these bytes in cells marked as line drawing.
char16_t LineDrawingGlyph(std::uint8_t byte) {
  switch (byte) {
    case 184: return u'╕';
    case 190: return u'╛';
    case 212: return u'╘';
    case 213: return u'╒';
    default: return kGlyphs[byte];
  }
}

// Byte of a code point in the glyph table, -1 when none. With control set, bytes 1-31
// and 127 count too (their PC glyphs), and the frame corners give their bytes.
int FindByte(char32_t code_point, bool control) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
  for (int b = 0x80; b < 256; ++b) {
    if (kGlyphs[static_cast<std::size_t>(b)] == code_point) return b;
  }
  if (!control) return -1;
  for (int b = 1; b < 0x20; ++b) {
    if (kGlyphs[static_cast<std::size_t>(b)] == code_point) return b;
  }
  if (code_point == kGlyphs[0x7F]) return 0x7F;
  for (const int b : {184, 190, 212, 213}) {
    if (LineDrawingGlyph(static_cast<std::uint8_t>(b)) == code_point) return b;
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i], advancing i. A malformed sequence gives
// U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return U'\uFFFD';
  }
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return U'\uFFFD';
  }
  for (int k = 1; k < length; ++k) {
    const unsigned next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

}  // namespace

char32_t Cp850ToUnicode(std::uint8_t byte, bool line_drawing) {
  return line_drawing ? LineDrawingGlyph(byte) : kGlyphs[byte];
}

int UnicodeToCp850(char32_t code_point) {
  // A typed control character is never a character of the text.
  if (code_point < 0x20 || code_point == 0x7F) return -1;
  return FindByte(code_point, false);
}

std::string Cp(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    // Source texts may name the PC glyphs (↑ for byte 24) and keep ASCII control
    // characters as they are.
    int b = cp < 0x80 ? static_cast<int>(cp) : FindByte(cp, true);
    if (b < 0) b = '?';
    out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace taviro
