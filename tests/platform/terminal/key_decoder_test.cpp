#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "codepage/cp850_glyphs.hpp"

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
        // Function and cursor keys: the extended codes, scan code 59 (F1) to 83 (Del).
        KeyCase{"F1", KEY_CODE_YES, Fn(1), key::kF1},
        KeyCase{"F2", KEY_CODE_YES, Fn(2), key::kF1 + 1},
        KeyCase{"F10", KEY_CODE_YES, Fn(10), key::kF10}, KeyCase{"F11", KEY_CODE_YES, Fn(11), {}},
        KeyCase{"Home", KEY_CODE_YES, K(KEY_HOME), key::kHome},
        KeyCase{"Up", KEY_CODE_YES, K(KEY_UP), key::kUp},
        KeyCase{"PgUp", KEY_CODE_YES, K(KEY_PPAGE), key::kPgUp},
        KeyCase{"Left", KEY_CODE_YES, K(KEY_LEFT), key::kLeft},
        KeyCase{"Right", KEY_CODE_YES, K(KEY_RIGHT), key::kRight},
        KeyCase{"End", KEY_CODE_YES, K(KEY_END), key::kEnd},
        KeyCase{"Down", KEY_CODE_YES, K(KEY_DOWN), key::kDown},
        KeyCase{"PgDn", KEY_CODE_YES, K(KEY_NPAGE), key::kPgDn},
        KeyCase{"Ins", KEY_CODE_YES, K(KEY_IC), key::kIns},
        KeyCase{"Del", KEY_CODE_YES, K(KEY_DC), key::kDel},
        // Keypad keys in application mode.
        KeyCase{"keypad Home", KEY_CODE_YES, K(KEY_A1), key::kHome},
        KeyCase{"keypad PgUp", KEY_CODE_YES, K(KEY_A3), key::kPgUp},
        KeyCase{"keypad End", KEY_CODE_YES, K(KEY_C1), key::kEnd},
        KeyCase{"keypad PgDn", KEY_CODE_YES, K(KEY_C3), key::kPgDn},
        // VT220-style terminfo entries send Home and End as Find and Select.
        KeyCase{"Find", KEY_CODE_YES, K(KEY_FIND), key::kHome},
        KeyCase{"Select", KEY_CODE_YES, K(KEY_SELECT), key::kEnd},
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
        // The letters whose bytes are the PC's numbers for F1 and Del stay letters.
        KeyCase{"box corner", OK, 0x2557, 187}, KeyCase{"E diaeresis", OK, 0xCB, 211},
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

// The letters 187 to 211 share their numbers with the PC's function and cursor keys:
// typed, each is its byte, and no key has that code.
TEST(KeyDecoderLetterTest, LettersOf187To211AreNeverKeys) {
  const KeyCode keys[] = {key::kF1,    key::kF10, key::kHome, key::kUp,   key::kPgUp, key::kLeft,
                          key::kRight, key::kEnd, key::kDown, key::kPgDn, key::kIns,  key::kDel};
  for (int byte = 187; byte <= 211; ++byte) {
    const char32_t typed = Cp850Glyph(static_cast<std::uint8_t>(byte), false);
    const std::optional<KeyCode> decoded = DecodeKey(OK, static_cast<std::uint32_t>(typed));
    ASSERT_EQ(decoded, byte) << byte;
    EXPECT_FALSE(key::IsExtended(*decoded)) << byte;
    for (KeyCode k : keys) EXPECT_NE(*decoded, k) << byte;
  }
}

// The terminal's own keys: Ctrl-Z suspends but where the place reads it (the pick lists),
// Ctrl-L repaints everywhere; every other key, the letters 26 and 12 stand for among
// them, reaches the program.
TEST(TerminalKeyTest, CtrlZSuspendsAndCtrlLRepaints) {
  struct Case {
    KeyCode key;
    bool ctrl_z_is_key;
    TerminalKeyAction action;
  };
  const Case cases[] = {
      {key::Ctrl('z'), false, TerminalKeyAction::kSuspend},
      {key::Ctrl('z'), true, TerminalKeyAction::kNone},
      {key::Ctrl('l'), false, TerminalKeyAction::kRepaint},
      {key::Ctrl('l'), true, TerminalKeyAction::kRepaint},
      {'z', false, TerminalKeyAction::kNone},
      {'L', false, TerminalKeyAction::kNone},
      {key::Ctrl('c'), false, TerminalKeyAction::kNone},
      {key::Ctrl('q'), false, TerminalKeyAction::kNone},
      {key::Extended(26), false, TerminalKeyAction::kNone},
      {key::Extended(12), false, TerminalKeyAction::kNone},
      {key::Mouse(key::MouseKind::kClick, 1, 26), false, TerminalKeyAction::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalActionOf(c.key, c.ctrl_z_is_key), c.action)
        << c.key << (c.ctrl_z_is_key ? " where Ctrl-Z is a key" : "");
  }
}

}  // namespace
}  // namespace taviro
