// The text-mode kit's state: screen, keyboard, clock, windows, colour table and the
// current frame set. Passed by reference inside the App.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/terminal/terminal.hpp"
#include "textui/screen.hpp"
#include "textui/window.hpp"

namespace taviro {

// The colours the program paints with. The kit keeps their table; the program names
// them by what they paint and sets their values (dialogs/colours.hpp).
enum class Colour : std::uint8_t;
inline constexpr std::size_t kColourTableSize = 11;  // colours 1 to 10; entry 0 unused
using ColourTable = std::array<std::uint8_t, kColourTableSize>;

// What F1 shows where the program waits for a key: a title and lines (UTF-8), the keys
// that work there and what they do. Whoever waits says it, through a HelpScope.
struct HelpPage {
  std::string_view title;
  std::span<const std::string_view> lines;
};

struct Ui;
// Shows a help page over the screen until Esc or F1, then puts the screen back as it was.
using HelpShower = void (*)(Ui& ui, const HelpPage& page);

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
  const HelpPage* help = nullptr;    // the help of the place waiting for a key, if any
  HelpShower show_help = nullptr;
  bool mouse_wanted = false;   // the place waiting for a key uses the mouse
  bool ctrl_z_is_key = false;  // the place reading keys reads Ctrl-Z (else it suspends)
  std::chrono::steady_clock::time_point last_present{};

  // The text attribute of a colour of the table.
  std::uint8_t Attr(Colour colour) const { return colours[static_cast<std::size_t>(colour)]; }

  // Work that waits for no key (a slow disk, a document being written) calls
  // PresentIfDue at least every 10 ms: what it has drawn then reaches the terminal at
  // least every 50 ms. The painter sends only what changed, so this costs little.
  static constexpr std::chrono::milliseconds kProgressInterval{40};

  // Shows the screen now.
  void Present() {
    Keys().Present(screen.cells());
    last_present = clock.Now();
  }
  // Shows the screen when it was last shown kProgressInterval ago or more.
  void PresentIfDue() {
    if (clock.Now() - last_present >= kProgressInterval) Present();
  }
  // Presents the screen, then blocks for one key.
  // F1 where a help page is set shows it and reads on: F1 is never the key read there.
  KeyCode ReadKeyCode() {
    for (;;) {
      Present();
      terminal.WantMouse(mouse_wanted);
      const KeyCode k = terminal.ReadKey();
      if (k != key::kF1 || help == nullptr || show_help == nullptr) return k;
      show_help(*this, *help);
    }
  }
  bool KeyPressed() { return Keys().KeyWaiting(); }
  void DropTypedKeys() { Keys().DropTypedKeys(); }
  void Delay(int ms) {
    Present();
    clock.Delay(ms);
  }
  // Presents the screen, then waits for the world outside (Clock::Pause).
  void Pause(int ms) {
    Present();
    clock.Pause(ms);
  }
  void Beep() { terminal.Beep(); }

 private:
  // The terminal, told first what Ctrl-Z is at the place reading keys.
  Terminal& Keys() {
    terminal.CtrlZIsAKey(ctrl_z_is_key);
    return terminal;
  }
};

// Sets the help page for as long as it lives, and then the one before it again.
class HelpScope {
 public:
  HelpScope(Ui& ui, const HelpPage& page) : ui_(ui), previous_(ui.help) { ui.help = &page; }
  ~HelpScope() { ui_.help = previous_; }
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;

 private:
  Ui& ui_;
  const HelpPage* previous_;
};

// Sets a flag of the Ui for as long as it lives, and then its value before again.
template <bool Ui::*Flag>
class UiFlagScope {
 public:
  UiFlagScope(Ui& ui, bool value) : ui_(ui), previous_(ui.*Flag) { ui.*Flag = value; }
  ~UiFlagScope() { ui_.*Flag = previous_; }
  UiFlagScope(const UiFlagScope&) = delete;
  UiFlagScope& operator=(const UiFlagScope&) = delete;

 private:
  Ui& ui_;
  bool previous_;
};

// Whether the place reading keys uses the mouse.
using MouseScope = UiFlagScope<&Ui::mouse_wanted>;
// Whether Ctrl-Z is a key of the place reading keys (the pick lists move down with it);
// elsewhere it suspends the program.
using CtrlZKeyScope = UiFlagScope<&Ui::ctrl_z_is_key>;

}  // namespace taviro
