// What the program needs from a terminal. The real one is the ncurses terminal; tests
// use a scripted one.
#pragma once

#include <chrono>
#include <stdexcept>

#include "platform/terminal/cells.hpp"

namespace taviro {

// Key codes. An ordinary key is its code page 850 character (0 to 255); an extended key
// is kExtended + its scan code. The PC gives extended keys 128 + the scan code, the very
// numbers of the letters 187 to 211 (Ê, Ë, ╦ ...); above 255 no typed letter is ever
// taken for a key.
using KeyCode = int;

namespace key {
inline constexpr KeyCode kExtended = 256;
inline constexpr KeyCode kMouse = 1 << 20;
constexpr KeyCode Extended(int scan_code) {
  return kExtended + scan_code;
}
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kF1 = Extended(59);
inline constexpr KeyCode kF10 = Extended(68);
inline constexpr KeyCode kHome = Extended(71);
inline constexpr KeyCode kUp = Extended(72);
inline constexpr KeyCode kPgUp = Extended(73);
inline constexpr KeyCode kLeft = Extended(75);
inline constexpr KeyCode kRight = Extended(77);
inline constexpr KeyCode kEnd = Extended(79);
inline constexpr KeyCode kDown = Extended(80);
inline constexpr KeyCode kPgDn = Extended(81);
inline constexpr KeyCode kIns = Extended(82);
inline constexpr KeyCode kDel = Extended(83);
constexpr KeyCode Ctrl(char letter) {
  return (letter | 0x20) - 'a' + 1;
}
constexpr bool IsExtended(KeyCode k) {
  return k >= kExtended && k < kMouse;
}

// Mouse events come as key codes above every key: the kind, the row and the column
// (1-based screen cells) packed together.
enum class MouseKind { kClick = 1, kDoubleClick = 2, kWheelUp = 3, kWheelDown = 4 };
struct MouseEvent {
  MouseKind kind;
  int row;
  int col;
};
constexpr KeyCode Mouse(MouseKind kind, int row, int col) {
  return kMouse | static_cast<int>(kind) << 14 | (row & 0x7F) << 7 | (col & 0x7F);
}
constexpr bool IsMouse(KeyCode k) {
  return k >= kMouse;
}
constexpr MouseEvent MouseOf(KeyCode k) {
  return {static_cast<MouseKind>((k >> 14) & 0x7), (k >> 7) & 0x7F, k & 0x7F};
}
// A click or double click on the cell.
constexpr bool IsClick(KeyCode k) {
  return IsMouse(k) &&
         (MouseOf(k).kind == MouseKind::kClick || MouseOf(k).kind == MouseKind::kDoubleClick);
}
}  // namespace key

// Thrown by a terminal when the user leaves where the program cannot go on (Ctrl-C or
// Ctrl-Q at the notice of a window too small): the terminal is restored already, and the
// program ends with status 0.
struct LeaveRequested : std::runtime_error {
  LeaveRequested() : std::runtime_error("left at the user's request") {}
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen. Called only when the program waits (before a blocking key read,
  // before a delay, once per printed page of the automatic run).
  virtual void Present(const ScreenCells& cells) = 0;
  // Blocks until a key is typed and returns it.
  virtual KeyCode ReadKey() = 0;
  // Whether the place that reads keys now uses the mouse: where it does not, the
  // terminal keeps its own text selection.
  virtual void WantMouse(bool /*wanted*/) {}
  // True when a key was typed before the program asked (it is not consumed).
  virtual bool KeyWaiting() = 0;
  // Reads and drops every key typed before the program asked, and only those.
  virtual void DropTypedKeys() = 0;
  virtual void Beep() = 0;
  // Whether Ctrl-Z is a key of the place that reads keys now (the pick lists move down
  // with it). Elsewhere the real terminal takes it to suspend the program.
  virtual void CtrlZIsAKey(bool /*is_key*/) {}
  // Forgets what the terminal shows: the next screen presented is sent whole. After a
  // program of the user's that may have written on it (a printer command).
  virtual void RepaintWhole() {}
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Holds what the screen shows for the user to read (a message for one second).
  virtual void Delay(int milliseconds) = 0;
  // Waits for the world outside (a printer that takes no bytes yet). The same as a delay,
  // but where no one reads the screen: there a delay passes at once, a pause does not.
  virtual void Pause(int milliseconds) { Delay(milliseconds); }
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

}  // namespace taviro
