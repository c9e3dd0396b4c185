// Key reading shared by the menus, the pick window, the pager and the disk prompt.
#pragma once

#include "platform/terminal/terminal.hpp"

namespace taviro {

struct Ui;

// A key that stands for a printable character: any CP850 byte from 32 up but 127, the
// letters 187 to 211 among them. Extended keys lie above every character.
bool IsCharacterKey(KeyCode k);

// Reads one key; the two-key commands Ctrl-Q Ctrl-R and Ctrl-Q Ctrl-C (or R, C) come
// back as Home and End. Any other key after Ctrl-Q is taken as itself.
KeyCode ReadMovementKey(Ui& ui);

// The character of a key as the keyboard gives it: an extended key reads as 0.
KeyCode KeyCharacter(KeyCode k);

// Drops the keys typed ahead, waits for one key and returns its character (0 for an
// extended key).
KeyCode KeyWait(Ui& ui);

}  // namespace taviro
