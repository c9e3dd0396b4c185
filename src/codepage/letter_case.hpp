// Upper case of code page 850 letters, for select letters and the pick list's search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace taviro {

// The capital of an ASCII or accented CP850 letter (é -> É, ç -> Ç, ...); any other byte,
// and a letter without a capital in the code page (ÿ, ß), is returned unchanged.
std::uint8_t UpperCp850(std::uint8_t byte);
std::string UpperCp850(std::string_view text);

}  // namespace taviro
