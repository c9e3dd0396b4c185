// The real terminal: ncursesw in raw mode, showing the 80 x 25 PC screen at the
// terminal's top-left and reading keys as PC key codes. One at a time per process.
// ncurses reads the keys, follows the size and shows the notice of a terminal too small;
// the screen itself is drawn by a ScreenPainter, each update in one write, a resize too.
#pragma once

#include <signal.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/terminal/colour_map.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/screen_painter.hpp"
#include "platform/terminal/terminal.hpp"

struct screen;  // ncurses' SCREEN

namespace taviro {

// Thrown when the terminal has gone (its input ended): the terminal is restored and has
// said so on standard error already; the program ends with status 1.
struct TerminalGone : std::runtime_error {
  TerminalGone() : std::runtime_error("the terminal has gone") {}
};

// The signals the terminal takes over while it runs.
inline constexpr std::size_t kHandledSignals = 10;

class NcursesTerminal : public Terminal {
 public:
  // Sets the locale (C.UTF-8 when the user's codeset is not UTF-8), starts ncurses on
  // standard input and output, hides the cursor, reads the terminal's sequences for the
  // painter and takes over SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP and the fatal signals. Throws
  // std::runtime_error when the terminal cannot be started.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Shows the cells, or a notice while the terminal is smaller than 80 x 25.
  void Present(const ScreenCells& cells) override;
  // Keys typed while the notice shows are dropped: the user cannot see what they do.
  // Throws TerminalGone when the input has ended (the terminal is gone), once the
  // terminal is restored and standard error told.
  KeyCode ReadKey() override;
  bool KeyWaiting() override;
  void DropTypedKeys() override;
  void Beep() override;
  void WantMouse(bool wanted) override;
  void CtrlZIsAKey(bool is_key) override { ctrl_z_is_key_ = is_key; }
  void RepaintWhole() override { repaint_whole_ = true; }

  // True for a terminal without colours, or when NO_COLOR is set: the program then uses
  // its monochrome colour set.
  bool monochrome() const { return mode_ == ColourMode::kMonochrome; }

  // Ends ncurses: the cursor and the terminal's own state come back. Afterwards the
  // terminal shows nothing and reads no keys. Safe to call more than once.
  void Restore();

 private:
  friend struct TerminalSignals;

  void Paint();
  void ShowNotice();
  // An ncurses refresh that draws the whole screen again (it knows nothing of what the
  // painter drew): for the notice, and to take ncurses back from a stop. The painter
  // then draws everything anew.
  void RefreshWhole();
  // ncurses sends nothing at its next reads: it holds nothing that it has not sent.
  void KeepNcursesQuiet();
  // After ncurses has followed a new size: where the terminal grew, the painter draws
  // everything again.
  void FollowSize();
  // Before ncurses ends: the terminal's own attributes back, the cursor shown again and
  // where ncurses last left it (the top-left), so that it ends from where it thinks it is.
  void WriteLeaveBytes() const;
  // The painter's bytes, after the sequence that hides the cursor while the cursor may be
  // shown: one write.
  void WritePainted(const std::string& bytes);
  bool LargeEnough() const;
  // One read from ncurses, waiting or not; a key goes into typed_. False when nothing
  // was read (no input, or the read was interrupted).
  bool Fetch(bool wait);
  void RepaintIfResumed();
  // Ctrl-Z and Ctrl-L at the front of the typed keys: acted on and taken away, so that
  // the program reads the key after them.
  void ActOnOwnKeys();
  void Act(TerminalKeyAction action);
  // Stops the program's job as the terminal's own Ctrl-Z would, through the handler of
  // a stop from outside: the screen is left, and drawn whole again on continuing.
  void Suspend();
  void PaintWhole();

  ::screen* screen_ = nullptr;
  ColourMode mode_ = ColourMode::kMonochrome;
  std::unique_ptr<ScreenPainter> painter_;
  std::string leave_;  // set once at start-up: the signal handlers write it
  // The cursor is hidden by the painter's first write, not by ncurses, whose own write
  // would come apart from it; the leave bytes show it again.
  std::string hide_cursor_;
  bool cursor_hidden_ = false;
  ScreenCells cells_{};
  // The terminal's size, down to which what it shows is known (its top-left stays when it
  // shrinks).
  int known_rows_ = 0;
  int known_cols_ = 0;
  bool mouse_on_ = false;
  bool ctrl_z_is_key_ = false;
  bool repaint_whole_ = false;
  std::deque<KeyCode> typed_;
  int failed_reads_ = 0;
  // Written by the signal handlers.
  volatile std::sig_atomic_t active_ = 0;         // ncurses is running
  volatile std::sig_atomic_t resumed_ = 0;        // back from a stop: repaint everything
  volatile std::sig_atomic_t gone_reported_ = 0;  // standard error told the terminal has gone
  std::array<struct sigaction, kHandledSignals> previous_actions_{};
};

}  // namespace taviro
