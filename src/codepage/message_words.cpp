/*
 * Joins the caller's words into new strings by plain concatenation, with no conversion to CP850.
 */
#include "codepage/message_words.hpp"

namespace taviro {

std::string Quoted(std::string_view text) {
  return "« " + std::string(text) + " »";
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count <= 1 ? one : many);
}

}  // namespace taviro
