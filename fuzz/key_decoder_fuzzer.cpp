// Fuzzes the key decoder with what the ncurses wide-character read can return: each
// five bytes of the input are one read, a status and the value it stored. Only what
// holds whatever numbers the key codes have is checked.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <curses.h>

#include "fuzz_check.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminal.hpp"

namespace {

// The statuses the read gives, and now and then any other number.
int Status(std::uint8_t selector, std::uint32_t value) {
  switch (selector % 4) {
    case 0:
      return OK;
    case 1:
      return KEY_CODE_YES;
    case 2:
      return ERR;
    default:
      return static_cast<int>(value ^ 0x5A5A5A5Au);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    const std::uint32_t value = static_cast<std::uint32_t>(data[at + 1]) |
                                static_cast<std::uint32_t>(data[at + 2]) << 8 |
                                static_cast<std::uint32_t>(data[at + 3]) << 16 |
                                static_cast<std::uint32_t>(data[at + 4]) << 24;
    const int status = Status(data[at], value);
    const std::optional<KeyCode> key = DecodeKey(status, value);
    if (key) {
      Check((*key >= 1 && *key <= 255) || key::IsExtended(*key),
            "a key is a character or an extended key");
    }
    if (status != OK && status != KEY_CODE_YES) Check(!key, "a failed read is no key");
    // A typed character is never taken for a key, whatever letter it is.
    if (status == OK && key) Check(!key::IsExtended(*key), "a typed character is no extended key");
    Check(DecodeKey(status, value) == key, "the same read gives the same key");
  }
  return 0;
}
