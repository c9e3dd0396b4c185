// Fuzzes the parser of printer destinations ([FORMAT:]TARGET, TARGET a file or
// "|COMMAND"), the part that reads the words and touches no file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.hpp"
#include "report/destination.hpp"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseDestinationText(text);
  Check(ParseDestinationText(text) == parsed, "the same words give the same destination");

  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    Check(!reason->empty(), "a refusal says why");
    return 0;
  }
  const Destination& d = std::get<Destination>(parsed);
  Check(d.target.find('\0') == std::string::npos, "no NUL byte, which the system would cut at");
  Check(text.ends_with(d.target), "the target is the end of the words, as given");
  if (d.command) {
    Check(d.target.find_first_not_of(" \t") != std::string::npos, "a command is not blank");
    Check(text.substr(0, text.size() - d.target.size()).ends_with('|'), "a command follows |");
  } else {
    Check(!d.target.empty(), "a file has a name");
    Check(!d.target.starts_with('|'), "a file name is no command");
  }
  // Written out with its format word, in either case, it reads the same.
  const std::string rest = (d.command ? "|" : "") + d.target;
  const std::string word(d.format->word);
  for (const std::string& written : {word + ":" + rest, Upper(word) + ":" + rest}) {
    Check(ParseDestinationText(written) == parsed, "the destination written out reads the same");
  }
  return 0;
}
