#include "platform/terminal/key_decoder.hpp"

#include "codepage/cp850.hpp"

#include <curses.h>

namespace taviro {

namespace {

std::optional<KeyCode> DecodeFunctionKey(std::uint32_t value) {
  const int code = static_cast<int>(value);
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::kF1 + (code - KEY_F(1));
  switch (code) {
    case KEY_HOME:
    case KEY_A1:    // keypad keys in application mode
    case KEY_FIND:  // VT220-style entries (vt220, rxvt) name Home and End Find and Select
      return key::kHome;
    case KEY_UP:
      return key::kUp;
    case KEY_PPAGE:
    case KEY_A3:
      return key::kPgUp;
    case KEY_LEFT:
      return key::kLeft;
    case KEY_RIGHT:
      return key::kRight;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return key::kEnd;
    case KEY_DOWN:
      return key::kDown;
    case KEY_NPAGE:
    case KEY_C3:
      return key::kPgDn;
    case KEY_IC:
      return key::kIns;
    case KEY_DC:
      return key::kDel;
    case KEY_ENTER:
      return key::kEnter;
    case KEY_BACKSPACE:
      return key::kBackspace;
    // Some terminfo entries name the Ctrl-Z byte as the suspend key; in raw mode it is
    // just Ctrl-Z.
    case KEY_SUSPEND:
      return key::Ctrl('z');
    default:
      return std::nullopt;  // KEY_RESIZE among them: never a key
  }
}

std::optional<KeyCode> DecodeCharacter(std::uint32_t value) {
  if (value == 0) return std::nullopt;
  if (value == '\n' || value == '\r') return key::kEnter;
  if (value == 0x7F) return key::kBackspace;
  // Ctrl letters, Backspace (8), Esc (27) and the other control bytes are the PC's
  // codes already.
  if (value < 0x20) return static_cast<KeyCode>(value);
  // A typed character is its code page 850 letter, or nothing when the code page lacks it.
  const int byte = UnicodeToCp850(static_cast<char32_t>(value));
  if (byte < 0) return std::nullopt;
  return byte;
}

}  // namespace

std::optional<KeyCode> DecodeKey(int status, std::uint32_t value) {
  if (status == KEY_CODE_YES) return DecodeFunctionKey(value);
  if (status == OK) return DecodeCharacter(value);
  return std::nullopt;
}

TerminalKeyAction TerminalActionOf(KeyCode key, bool ctrl_z_is_key) {
  if (key == key::Ctrl('z') && !ctrl_z_is_key) return TerminalKeyAction::kSuspend;
  if (key == key::Ctrl('l')) return TerminalKeyAction::kRepaint;
  return TerminalKeyAction::kNone;
}

unsigned long MouseButtonsWanted() {
  return BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED;
}

std::optional<KeyCode> DecodeMouse(unsigned long buttons, int y, int x) {
  if (y < 0 || y >= kScreenRows || x < 0 || x >= kScreenCols) return std::nullopt;
  key::MouseKind kind;
  if (buttons & BUTTON1_DOUBLE_CLICKED) {
    kind = key::MouseKind::kDoubleClick;
  } else if (buttons & BUTTON1_CLICKED) {
    kind = key::MouseKind::kClick;
  } else if (buttons & BUTTON4_PRESSED) {
    kind = key::MouseKind::kWheelUp;
  } else if (buttons & BUTTON5_PRESSED) {
    kind = key::MouseKind::kWheelDown;
  } else {
    return std::nullopt;
  }
  return key::Mouse(kind, y + 1, x + 1);
}

}  // namespace taviro
