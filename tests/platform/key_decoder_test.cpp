#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include <curses.h>

namespace taviro {
namespace {

struct KeyCase {
  const char* name;
  int status;
  std::uint32_t value;
  std::optional<KeyCode> expected;
};

class KeyDecoderTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTest, GivesThePcKeyCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(DecodeKey(c.status, c.value), c.expected) << c.name;
}

constexpr std::uint32_t Fn(int n) {
  return static_cast<std::uint32_t>(KEY_F(n));
}
constexpr std::uint32_t K(int code) {
  return static_cast<std::uint32_t>(code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTest,
    ::testing::Values(
        // Function and cursor keys: 128 + scan code.
        KeyCase{"F1", KEY_CODE_YES, Fn(1), 187}, KeyCase{"F2", KEY_CODE_YES, Fn(2), 188},
        KeyCase{"F10", KEY_CODE_YES, Fn(10), 196}, KeyCase{"F11", KEY_CODE_YES, Fn(11), {}},
        KeyCase{"Home", KEY_CODE_YES, K(KEY_HOME), 199},
        KeyCase{"Up", KEY_CODE_YES, K(KEY_UP), 200},
        KeyCase{"PgUp", KEY_CODE_YES, K(KEY_PPAGE), 201},
        KeyCase{"Left", KEY_CODE_YES, K(KEY_LEFT), 203},
        KeyCase{"Right", KEY_CODE_YES, K(KEY_RIGHT), 205},
        KeyCase{"End", KEY_CODE_YES, K(KEY_END), 207},
        KeyCase{"Down", KEY_CODE_YES, K(KEY_DOWN), 208},
        KeyCase{"PgDn", KEY_CODE_YES, K(KEY_NPAGE), 209},
        KeyCase{"Ins", KEY_CODE_YES, K(KEY_IC), 210}, KeyCase{"Del", KEY_CODE_YES, K(KEY_DC), 211},
        // Keypad keys in application mode.
        KeyCase{"keypad Home", KEY_CODE_YES, K(KEY_A1), 199},
        KeyCase{"keypad PgUp", KEY_CODE_YES, K(KEY_A3), 201},
        KeyCase{"keypad End", KEY_CODE_YES, K(KEY_C1), 207},
        KeyCase{"keypad PgDn", KEY_CODE_YES, K(KEY_C3), 209},
        // VT220-style terminfo entries send Home and End as Find and Select.
        KeyCase{"Find", KEY_CODE_YES, K(KEY_FIND), 199},
        KeyCase{"Select", KEY_CODE_YES, K(KEY_SELECT), 207},
        // Enter, Esc and Backspace in all their forms.
        KeyCase{"CR", OK, 13, 13}, KeyCase{"LF", OK, 10, 13},
        KeyCase{"KEY_ENTER", KEY_CODE_YES, K(KEY_ENTER), 13}, KeyCase{"Esc", OK, 27, 27},
        KeyCase{"BS", OK, 8, 8}, KeyCase{"DEL", OK, 127, 8},
        KeyCase{"KEY_BACKSPACE", KEY_CODE_YES, K(KEY_BACKSPACE), 8},
        // Ctrl letters arrive as keys in raw mode; Ctrl-Z may come as the suspend key.
        KeyCase{"Ctrl-A", OK, 1, 1}, KeyCase{"Ctrl-C", OK, 3, 3}, KeyCase{"Ctrl-Q", OK, 17, 17},
        KeyCase{"Ctrl-S", OK, 19, 19}, KeyCase{"Ctrl-Z", OK, 26, 26},
        KeyCase{"KEY_SUSPEND", KEY_CODE_YES, K(KEY_SUSPEND), 26}, KeyCase{"NUL", OK, 0, {}},
        // Typed characters become CP850; those without a CP850 form are no key.
        KeyCase{"a", OK, 'a', 'a'}, KeyCase{"space", OK, ' ', ' '},
        KeyCase{"e acute", OK, 0xE9, 0x82}, KeyCase{"C cedilla", OK, 0xC7, 0x80},
        KeyCase{"euro", OK, 0x20AC, {}}, KeyCase{"C1 control", OK, 0x85, {}},
        // A resize or an error is never a key.
        KeyCase{"resize", KEY_CODE_YES, K(KEY_RESIZE), {}},
        KeyCase{"mouse", KEY_CODE_YES, K(KEY_MOUSE), {}}, KeyCase{"ERR", ERR, 'a', {}}),
    [](const ::testing::TestParamInfo<KeyCase>& case_info) {
      std::string name;
      for (const char* p = case_info.param.name; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

}  // namespace
}  // namespace taviro
