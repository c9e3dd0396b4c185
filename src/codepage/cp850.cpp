/*
 * Converts text between UTF-8 and CP850, leaning on the glyph table for the characters beyond
 * ASCII. Cp decodes its input one code point at a time with NextCodePoint and finds the byte of
 * each; Utf8 goes back through Cp850ToUnicode and AppendUtf8. The round trip can change a byte: 0
 * comes back as a blank, 32, and 20 as 244, since both show ¶ and the lookup searches 128 to 255
 * first.
 */
#include "codepage/cp850.hpp"

#include "codepage/cp850_glyphs.hpp"

namespace taviro {

namespace {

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
  // Checked before any continuation byte is read: a sequence cut off by the end of the text would
  // otherwise index past it.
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
    // Each continuation byte adds six bits: for é, bytes C3 A9, 3 becomes 3 * 64 + 41 = 233, which
    // is U+00E9.
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

}  // namespace

char32_t Cp850ToUnicode(std::uint8_t byte, bool line_drawing) {
  return Cp850Glyph(byte, line_drawing);
}

int UnicodeToCp850(char32_t code_point) {
  // A typed control character is never a character of the text.
  if (code_point < 0x20 || code_point == 0x7F) return -1;
  return Cp850ByteOfGlyph(code_point, false);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8(std::string_view cp850) {
  std::string out;
  for (const char byte : cp850) AppendUtf8(out, Cp850ToUnicode(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string Cp(std::string_view utf8) {
  std::string out;
  // Each code point takes at least one byte of input and gives exactly one of output, so the
  // result never outgrows this.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    // Source texts may name the PC glyphs (↑ for byte 24) and keep ASCII control
    // characters as they are.
    int b = cp < 0x80 ? static_cast<int>(cp) : Cp850ByteOfGlyph(cp, true);
    if (b < 0) b = '?';
    out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace taviro
