// Fuzzes the roster decoder (FICGEST.DAT).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.hpp"
#include "models/result_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto enrolled = DecodeRoster(bytes);
  Check(enrolled.has_value() == (size >= 2 * 128), "a roster is usable when both records are");
  if (!enrolled) return 0;

  auto digit = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
  const std::uint8_t tens = bytes[129];
  const std::uint8_t units = bytes[130];
  // Two bytes hold the number, whatever they are; the decoded number stays within what
  // they can give.
  Check(*enrolled >= -528 && *enrolled <= 2277, "the number comes from two bytes");
  if (digit(tens) && digit(units)) {
    Check(*enrolled == 10 * (tens - '0') + (units - '0'), "two digits give 0 to 99");
  }
  if (digit(tens) && units == ' ')
    Check(*enrolled == tens - '0', "a digit and a blank give 0 to 9");

  // Only bytes 129 and 130 count.
  std::vector<std::uint8_t> blank(size, 0);
  blank[129] = tens;
  blank[130] = units;
  Check(DecodeRoster(blank) == enrolled, "only bytes 129 and 130 are read");
  return 0;
}
