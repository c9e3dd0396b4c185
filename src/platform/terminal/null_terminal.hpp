// The terminal of a run with no screen (taviro --run): it shows nothing and no key is
// ever typed on it. The program draws its screens as always, and nothing reads them.
#pragma once

#include <stdexcept>

#include "platform/terminal/terminal.hpp"

namespace taviro {

class NullTerminal : public Terminal {
 public:
  void Present(const ScreenCells& /*cells*/) override {}
  // Nothing there waits for a key: reaching here is a fault of the program.
  KeyCode ReadKey() override {
    throw std::logic_error("une touche est attendue alors qu'aucun terminal n'est ouvert");
  }
  bool KeyWaiting() override { return false; }
  void DropTypedKeys() override {}
  void Beep() override {}
};

}  // namespace taviro
