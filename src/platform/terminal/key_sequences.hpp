// The escape sequences the usual terminals send for the editing and function keys:
// xterm (normal and application mode), rxvt and the Linux console. The terminal teaches
// them to ncurses whatever TERM says, so that a TERM that does not match the terminal
// (xterm-256color inside tmux, screen inside a console) does not turn Home into Esc.
#pragma once

#include <span>

namespace taviro {

struct KeySequence {
  const char* bytes;
  int curses_key;  // the ncurses key code it stands for
};

std::span<const KeySequence> CommonKeySequences();

}  // namespace taviro
