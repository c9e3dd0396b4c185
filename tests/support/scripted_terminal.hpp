// A terminal driven by a script of keys, for tests. Each key is delivered when the
// program blocks for a key, or marked as typed ahead: then "key pressed" sees it and
// emptying the keyboard buffer drops it. A blocking read on an empty script throws
// ScriptExhausted, so a test never hangs.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.hpp"

namespace taviro::testing {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for a key but the script is empty") {}
};

class ScriptedTerminal : public Terminal {
 public:
  // Keys delivered one per blocking read.
  ScriptedTerminal& Type(std::initializer_list<KeyCode> keys);
  ScriptedTerminal& Type(KeyCode key) { return Type({key}); }
  // Every byte of a CP850 text, one key each, as typed characters (Ê is the letter 210,
  // never an extended key).
  ScriptedTerminal& TypeText(std::string_view cp850);
  // A key typed before the program asks for it.
  ScriptedTerminal& TypeAhead(KeyCode key);

  void Present(const ScreenCells& cells) override;
  KeyCode ReadKey() override;
  bool KeyWaiting() override;
  void DropTypedKeys() override;
  void Beep() override { ++beeps; }
  void CtrlZIsAKey(bool is_key) override { ctrl_z_is_key = is_key; }
  void RepaintWhole() override { ++whole_repaints; }

  bool ScriptEmpty() const { return script_.empty(); }

  ScreenCells last_presented{};
  int presents = 0;
  int beeps = 0;
  int reads = 0;
  int dropped = 0;
  int whole_repaints = 0;
  bool ctrl_z_is_key = false;
  // Whether Ctrl-Z was a key of the place, at each blocking read (kept as the screens).
  std::vector<bool> ctrl_z_key_at_read;
  // The screen as it stood at each blocking read, unless keep_screens is false (a
  // benchmark that reads keys for ever would grow without end).
  std::vector<ScreenCells> screens_at_read;
  bool keep_screens = true;
  // When set, runs at each screen presented.
  std::function<void(const ScreenCells& cells)> on_present;
  // When set, runs at each key read before the key is delivered, with the number
  // of keys read so far: a test can change the world while the program waits (swap the
  // disk at the disk prompt).
  std::function<void(int reads_so_far)> before_read;

 private:
  struct Entry {
    KeyCode key;
    bool ahead;
  };
  std::deque<Entry> script_;
};

}  // namespace taviro::testing
