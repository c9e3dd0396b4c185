#include "codepage/cp850.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace taviro {
namespace {

// The code point glibc gives for one CP850 byte.
char32_t IconvCp850(iconv_t cd, std::uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {0, 0};
  char* in_ptr = in;
  std::size_t in_left = 1;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t out_left = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    return U'\uFFFF';
  }
  return out[0];
}

TEST(Cp850Test, PrintableBytesMatchGlibc) {
  const iconv_t cd = iconv_open("UTF-32LE", "CP850");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc has no CP850 converter";
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;  // DEL shows as the PC's house glyph
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(static_cast<std::uint32_t>(Cp850ToUnicode(byte)),
              static_cast<std::uint32_t>(IconvCp850(cd, byte)))
        << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp850Test, NoByteShowsAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    for (const bool line_drawing : {false, true}) {
      const char32_t cp = Cp850ToUnicode(static_cast<std::uint8_t>(b), line_drawing);
      EXPECT_GE(cp, U' ') << "byte " << b;
      EXPECT_FALSE(cp >= 0x7F && cp < 0xA0) << "byte " << b;
    }
  }
}

TEST(Cp850Test, LowBytesShowAsPcGlyphs) {
  const std::u32string expected = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  for (int b = 0; b < 32; ++b) {
    EXPECT_EQ(Cp850ToUnicode(static_cast<std::uint8_t>(b)), expected[static_cast<std::size_t>(b)])
        << "byte " << b;
  }
  EXPECT_EQ(Cp850ToUnicode(127), U'⌂');
}

TEST(Cp850Test, LineDrawingChangesOnlyTheFourCorners) {
  EXPECT_EQ(Cp850ToUnicode(184, true), U'╕');
  EXPECT_EQ(Cp850ToUnicode(190, true), U'╛');
  EXPECT_EQ(Cp850ToUnicode(212, true), U'╘');
  EXPECT_EQ(Cp850ToUnicode(213, true), U'╒');
  // Without the mark they are letters (a name may hold È).
  EXPECT_EQ(Cp850ToUnicode(212), U'È');
  EXPECT_EQ(Cp850ToUnicode(184), U'©');
  for (int b = 0; b < 256; ++b) {
    if (b == 184 || b == 190 || b == 212 || b == 213) continue;
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(Cp850ToUnicode(byte, true), Cp850ToUnicode(byte)) << "byte " << b;
  }
}

TEST(Cp850Test, TypedCharactersRoundTrip) {
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    EXPECT_EQ(UnicodeToCp850(Cp850ToUnicode(static_cast<std::uint8_t>(b))), b) << "byte " << b;
  }
}

TEST(Cp850Test, TypedCharactersWithoutACp850FormAreRefused) {
  // Control characters, the PC glyphs of control bytes, the frame corners, and
  // characters outside the code page.
  for (const char32_t cp :
       {U'\0', U'\x01', U'\x1B', U'\x7F', U'\x85', U'↑', U'☺', U'⌂', U'╒', U'€', U'œ', U'中'}) {
    EXPECT_EQ(UnicodeToCp850(cp), -1) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
  EXPECT_EQ(UnicodeToCp850(U'§'), 0xF5);  // the letter, not the glyph of byte 21
}

TEST(Cp850Test, CpConvertsSourceLiterals) {
  EXPECT_EQ(Cp("é"), "\x82");
  EXPECT_EQ(Cp("Mémoire insuffisante."), "M\x82moire insuffisante.");
  EXPECT_EQ(Cp("Élève Noël ÇA"),
            "\x90l\x8Ave No\x89l \x80"
            "A");
  EXPECT_EQ(Cp("┌─┐│└┘═"), "\xDA\xC4\xBF\xB3\xC0\xD9\xCD");
  // PC glyphs and frame corners give their bytes; ASCII controls stay.
  EXPECT_EQ(Cp("↑↓"), "\x18\x19");
  EXPECT_EQ(Cp("╒╘╕╛"), "\xD5\xD4\xB8\xBE");
  EXPECT_EQ(Cp("a\r\n"), "a\r\n");
  // No CP850 form, or broken UTF-8: one '?' per character or stray byte.
  EXPECT_EQ(Cp("1€"), "1?");
  EXPECT_EQ(Cp(std::string("x\xC3")), "x?");
  EXPECT_EQ(Cp(std::string("\xE9t\xE9")), "?t?");
}

}  // namespace
}  // namespace taviro
