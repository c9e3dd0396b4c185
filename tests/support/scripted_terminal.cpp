/*
 * Feeds the program keys from one queue and records what it presents. Plain and typed-ahead keys
 * share the order they were added in, so a typed-ahead key stays unseen until the plain keys
 * before it are read.
 */
#include "support/scripted_terminal.hpp"

namespace taviro::testing {

ScriptedTerminal& ScriptedTerminal::Type(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) script_.push_back({k, false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::TypeText(std::string_view cp850) {
  // Where char is signed, byte 210 would become -46 without the cast.
  for (char c : cp850) script_.push_back({static_cast<unsigned char>(c), false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::TypeAhead(KeyCode key) {
  script_.push_back({key, true});
  return *this;
}

void ScriptedTerminal::Present(const ScreenCells& cells) {
  last_presented = cells;
  ++presents;
  if (on_present) on_present(cells);
}

KeyCode ScriptedTerminal::ReadKey() {
  if (keep_screens) screens_at_read.push_back(last_presented);
  if (keep_screens) ctrl_z_key_at_read.push_back(ctrl_z_is_key);
  // Runs before the empty check, so the hook can still add keys to a script that has run out.
  if (before_read) before_read(reads);
  if (script_.empty()) throw ScriptExhausted();
  ++reads;
  const KeyCode k = script_.front().key;
  script_.pop_front();
  return k;
}

bool ScriptedTerminal::KeyWaiting() {
  return !script_.empty() && script_.front().ahead;
}

void ScriptedTerminal::DropTypedKeys() {
  while (KeyWaiting()) {
    script_.pop_front();
    ++dropped;
  }
}

}  // namespace taviro::testing
