// What the program needs from a terminal. The real one is the ncurses terminal; tests
// use a scripted one.
#pragma once

#include <chrono>

#include "platform/cells.hpp"

namespace taviro {

// Key codes as the PC gives them: an ordinary key is its code page 850 character, an
// extended key is 128 + its scan code.
using KeyCode = int;

namespace key {
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kF1 = 128 + 59;
inline constexpr KeyCode kF10 = 128 + 68;
inline constexpr KeyCode kHome = 128 + 71;
inline constexpr KeyCode kUp = 128 + 72;
inline constexpr KeyCode kPgUp = 128 + 73;
inline constexpr KeyCode kLeft = 128 + 75;
inline constexpr KeyCode kRight = 128 + 77;
inline constexpr KeyCode kEnd = 128 + 79;
inline constexpr KeyCode kDown = 128 + 80;
inline constexpr KeyCode kPgDn = 128 + 81;
inline constexpr KeyCode kIns = 128 + 82;
inline constexpr KeyCode kDel = 128 + 83;
constexpr KeyCode Ctrl(char letter) {
  return (letter | 0x20) - 'a' + 1;
}
constexpr bool IsExtended(KeyCode k) {
  return k >= 128 + 59 && k <= 128 + 83;
}
}  // namespace key

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen. Called only when the program waits (before a blocking key read,
  // before a delay, once per printed page of the automatic run).
  virtual void Present(const ScreenCells& cells) = 0;
  // Blocks until a key is typed and returns it.
  virtual KeyCode ReadKey() = 0;
  // True when a key was typed before the program asked (it is not consumed).
  virtual bool KeyWaiting() = 0;
  // Reads and drops every key typed before the program asked, and only those.
  virtual void DropTypedKeys() = 0;
  virtual void Beep() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Delay(int milliseconds) = 0;
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

}  // namespace taviro
