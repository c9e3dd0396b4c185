/*
 * Reads single keys from the terminal and sorts them, folding two-key commands into one code and
 * giving 0 for keys that stand for no character.
 */
#include "textui/key_input.hpp"

#include "textui/ui.hpp"

namespace taviro {

bool IsCharacterKey(KeyCode k) {
  return k >= 32 && k <= 255 && k != 127;
}

KeyCode ReadMovementKey(Ui& ui) {
  const KeyCode k = ui.ReadKeyCode();
  if (k != key::Ctrl('q')) return k;
  const KeyCode next = ui.ReadKeyCode();
  if (next == key::Ctrl('r') || next == 'r' || next == 'R') return key::kHome;
  if (next == key::Ctrl('c') || next == 'c' || next == 'C') return key::kEnd;
  return next;
}

KeyCode KeyCharacter(KeyCode k) {
  // Mouse codes read as 0 too, so after KeyWait a mouse event and an extended key look the same.
  return key::IsExtended(k) || key::IsMouse(k) ? 0 : k;
}

KeyCode KeyWait(Ui& ui) {
  // A click goes on as a key would.
  const MouseScope mouse(ui, true);
  ui.DropTypedKeys();
  return KeyCharacter(ui.ReadKeyCode());
}

}  // namespace taviro
