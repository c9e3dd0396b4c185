/*
 * Folds and classifies letters, by table for CP850 and by plain ranges for ASCII. kUpper, filled
 * at compile time, gives the capitals; kPlainLatin1, reached through the byte's Unicode glyph,
 * serves both to recognise an accented letter and to strip its accent. The ASCII functions use
 * neither table, so they suit UTF-8 text, where the CP850 ones could alter bytes of a longer
 * sequence.
 */
#include "codepage/letter_case.hpp"

#include <algorithm>
#include <array>

#include "codepage/cp850_glyphs.hpp"

namespace taviro {

namespace {

// Starts from the identity, so a byte with no entry below is its own capital; the pairs then
// override single bytes, such as 0x82 (é) to 0x90 (É).
constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
  for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
  // Small letter -> capital, both in code page 850.
  constexpr std::uint8_t kPairs[][2] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
      {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
      {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
      {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xD5, 'I'},  {0xE4, 0xE5}, {0xE7, 0xE8},
      {0xEC, 0xED},
  };
  for (const auto& pair : kPairs) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<std::uint8_t, 256> kUpper = MakeUpperTable();

// The plain capitals of Latin-1's letters U+00C0 to U+00FF, by code point from U+00C0;
// 0 for the two signs among them (multiplication, division), '*' for a letter with no
// plain form (kept as its own capital).
constexpr char kPlainLatin1[] =
    "AAAAAA*CEEEEIIIIDNOOOOO\0OUUUUY**"
    "AAAAAA*CEEEEIIIIDNOOOOO\0OUUUUY*Y";

// A code point less this value indexes kPlainLatin1: × is U+00D7, at 0xD7 - 0xC0 = 23, where the
// first row holds its 0.
constexpr char32_t kFirstLatin1Letter = 0xC0;
constexpr char32_t kDotlessI = 0x131;

}  // namespace

std::uint8_t UpperCp850(std::uint8_t byte) {
  return kUpper[byte];
}

bool IsLetterCp850(std::uint8_t byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  if (byte < 0x80) return false;
  const char32_t glyph = Cp850Glyph(byte, false);
  if (glyph == kDotlessI) return true;
  return glyph >= kFirstLatin1Letter && glyph <= 0xFF &&
         kPlainLatin1[glyph - kFirstLatin1Letter] != '\0';
}

std::uint8_t PlainUpperCp850(std::uint8_t byte) {
  if (byte < 0x80 || !IsLetterCp850(byte)) return kUpper[byte];
  const char32_t glyph = Cp850Glyph(byte, false);
  // ı is a letter outside Latin-1: 0x131 - 0xC0 = 113 would index past the 64 entries, so it has
  // to leave first.
  if (glyph == kDotlessI) return 'I';
  const char plain = kPlainLatin1[glyph - kFirstLatin1Letter];
  // ê gives entry 42, 'E'. æ finds '*' and takes Æ from kUpper, and ß, which has no pair there,
  // stays itself.
  return plain == '*' ? kUpper[byte] : static_cast<std::uint8_t>(plain);
}

std::string UpperCp850(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<std::uint8_t>(c)]);
  return out;
}

namespace {

char LowerAsciiByte(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAsciiByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAsciiByte(c);
  return out;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAsciiByte(c);
  return out;
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // A byte outside `blanks` exists by now, so the second search cannot fail: "  ab " gives 3 - 2 +
  // 1 = 2 bytes. The view points into the caller's text and must not outlive it.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool AsciiLettersBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared unsigned, so bytes from 128 up come after ASCII even where char is signed. Folding
    // to upper case also settles where '_' falls: after the letters.
    return static_cast<unsigned char>(UpperAsciiByte(x)) <
           static_cast<unsigned char>(UpperAsciiByte(y));
  });
}

bool SameAsciiLetters(std::string_view a, std::string_view b) {
  // The sizes come first: std::equal with three iterators reads as many bytes of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAsciiByte(x) == LowerAsciiByte(y);
         });
}

}  // namespace taviro
