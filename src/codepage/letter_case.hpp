// Upper case of code page 850 letters, for select letters and the pick list's search, and
// the letters without their accents, for names typed as a user remembers them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace taviro {

// The capital of an ASCII or accented CP850 letter (é -> É, ç -> Ç, ...); any other byte,
// and a letter without a capital in the code page (ÿ, ß), is returned unchanged.
std::uint8_t UpperCp850(std::uint8_t byte);
std::string UpperCp850(std::string_view text);

// Whether the byte is a letter: ASCII, or accented and foreign letters of the code page
// (é, ç, ß, æ, ı, ...).
bool IsLetterCp850(std::uint8_t byte);
// The capital of a letter without its accent (é, É, ê -> E; ç -> C; ø -> O); a letter
// with no plain form in one letter (æ, ß, þ) gives its capital; any other byte itself.
std::uint8_t PlainUpperCp850(std::uint8_t byte);

// File names, format words and option values are compared and folded in ASCII: their
// other bytes (UTF-8 in a name) stay as they are.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);
// The text without the blanks at its ends (the bytes of `blanks`: by default the space).
std::string_view Trimmed(std::string_view text, std::string_view blanks = " ");
// Whether a and b are the same text but for the case of their ASCII letters.
bool SameAsciiLetters(std::string_view a, std::string_view b);
// Whether a comes before b once their ASCII letters are in upper case, byte by byte as
// std::string orders: names the same but for case stand together.
bool AsciiLettersBefore(std::string_view a, std::string_view b);

}  // namespace taviro
