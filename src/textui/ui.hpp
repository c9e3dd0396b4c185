// The text-mode kit's state: screen, keyboard, clock, windows, colour table and the
// current frame set. Passed by reference inside the App.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal.hpp"
#include "textui/screen.hpp"
#include "textui/window.hpp"

namespace taviro {

// Colour 1 to colour 10 (index 0 unused).
using ColourTable = std::array<std::uint8_t, 11>;

struct Ui {
  Ui(Terminal& term, Clock& clk) : terminal(term), clock(clk) {}

  Terminal& terminal;
  Clock& clock;
  Screen screen;
  WindowStack windows;
  ColourTable colours{};
  FrameSet frame = kMenuFrame;  // the frame set current for windows made now
  bool monochrome = false;
  std::uint8_t startup_attr = 0x07;  // restored at the end and by the fatal stop

  std::uint8_t Colour(int n) const { return colours[static_cast<std::size_t>(n)]; }

  void Present() { terminal.Present(screen.cells()); }
  // Presents the screen, then blocks for one key.
  KeyCode ReadKeyCode() {
    Present();
    return terminal.ReadKey();
  }
  bool KeyPressed() { return terminal.KeyWaiting(); }
  void DropTypedKeys() { terminal.DropTypedKeys(); }
  void Delay(int ms) {
    Present();
    clock.Delay(ms);
  }
  void Beep() { terminal.Beep(); }
};

}  // namespace taviro
