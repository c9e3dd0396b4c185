// Key reading shared by the menus and the pick window.
#pragma once

#include "platform/terminal.hpp"

namespace taviro {

struct Ui;

// A key that stands for a character. Extended keys share codes 187 to 211 with CP850
// bytes; those are keys, never characters.
bool IsCharacterKey(KeyCode k);

// Reads one key; the two-key commands Ctrl-Q Ctrl-R and Ctrl-Q Ctrl-C (or R, C) come
// back as Home and End. Any other key after Ctrl-Q is taken as itself.
KeyCode ReadMovementKey(Ui& ui);

}  // namespace taviro
