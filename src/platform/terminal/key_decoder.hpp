// Turns what the ncurses wide-character read returns into the program's key codes. A pure
// function, so that the terminfo-dependent cases can be tested with a table.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/terminal/terminal.hpp"

namespace taviro {

// status is the result of wget_wch (OK for a character, KEY_CODE_YES for a function
// key) and value what it stored. Nothing for a resize, for a character that code page
// 850 lacks and for keys the PC has no code for.
std::optional<KeyCode> DecodeKey(int status, std::uint32_t value);

// What the terminal does itself with a key the program would read, as full-screen
// programs do: Ctrl-Z suspends the program (except where it is a key of the place
// reading keys: the pick lists move down with it), Ctrl-L draws the whole screen again.
// The program never sees those keys.
enum class TerminalKeyAction { kNone, kSuspend, kRepaint };
TerminalKeyAction TerminalActionOf(KeyCode key, bool ctrl_z_is_key);

// The mouse buttons ncurses reports to ask for: clicks, double clicks and the wheel.
unsigned long MouseButtonsWanted();
// A mouse event as getmouse gives it (the button state and the 0-based cell) as a mouse
// key code; nothing for other buttons or a cell off the 80 x 25 screen.
std::optional<KeyCode> DecodeMouse(unsigned long buttons, int y, int x);

}  // namespace taviro
