// The fixed terminal session of the terminal benchmark and of the terminal test: the
// program itself in a pseudo-terminal over a copy of the first demo disk, each step a
// key (or a new terminal size), the terminal played by libvterm. The program's own
// screen after each step comes from the same keys on the scripted terminal over the same
// disk, so that the terminal's screen can be checked against it cell by cell.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/terminal/cells.hpp"
#include "platform/terminal/colour_map.hpp"
#include "platform/terminal/terminal.hpp"
#include "support/pty_program.hpp"
#include "support/temp_dir.hpp"
#include "support/vterm_screen.hpp"

namespace taviro::testing {

enum class StepKind { kMenu, kLoad, kPick, kTable, kChart, kPager, kResize };
const char* StepKindName(StepKind kind);

struct SessionStep {
  const char* what;
  StepKind kind;
  KeyCode key = 0;    // the key, for the scripted terminal
  std::string bytes;  // the same key as a terminal sends it
  int rows = 0;       // a resize: the terminal's new size
  int cols = 0;
};

// Menus, the loading of a disk, a pick list of names, a table and its pages, a chart,
// the name list, and a resize to a larger terminal and back.
std::vector<SessionStep> FixedSession();

// The program's screen when it waits after each step; the first is the menu bar it
// starts to. The disk is the folder of FICGEST.DAT and the result files.
std::vector<ScreenCells> ProgramScreens(const std::vector<SessionStep>& steps,
                                        const std::string& disk_folder, bool monochrome);

// The cells that look different from one screen to the next, and the UTF-8 bytes of
// their glyphs: the fewest bytes any update could send.
struct ChangedCells {
  long cells = 0;
  long bytes = 0;
};
ChangedCells Changes(const ScreenCells& before, const ScreenCells& after, ColourMode mode);
ChangedCells Everything(const ScreenCells& screen);

// The program in a pseudo-terminal, started in a copy of the first demo disk, its output
// fed to libvterm and recorded.
class TerminalRun {
 public:
  // env: NAME=VALUE, TERM among them. wrapper: a command line the program runs under
  // (strace ...), empty for none.
  TerminalRun(const std::string& program, const std::string& demo_disk,
              const std::vector<std::string>& env, const std::vector<std::string>& wrapper = {});

  const std::string& disk() const { return disk_.path(); }
  bool started() const { return program_.started(); }

  // Reads what the program writes until the terminal's screen looks like the expected
  // one and then nothing more comes for quiet_ms; false at the deadline.
  bool WaitForScreen(const ScreenCells& expected, ColourMode mode, int deadline_ms,
                     int quiet_ms = 0);
  // Reads until the terminal's screen holds the text (UTF-8); false at the deadline.
  bool WaitForText(const std::string& text, int deadline_ms);
  void Send(const std::string& bytes) { program_.Send(bytes); }
  void Resize(int rows, int cols);
  // Every byte so far, and how many reads of the terminal brought them.
  const std::string& output() const { return output_; }
  long reads() const { return reads_; }
  const VtermScreen& screen() const { return screen_; }
  PtyProgram& program() { return program_; }
  // The moment the last byte came.
  std::chrono::steady_clock::time_point last_byte() const { return last_byte_; }

 private:
  // One read within wait_ms; false when nothing came.
  bool Pump(int wait_ms);

  TempDir disk_;
  PtyProgram program_;
  VtermScreen screen_{kScreenRows, kScreenCols};
  std::string output_;
  long reads_ = 0;
  std::chrono::steady_clock::time_point last_byte_{};
};

}  // namespace taviro::testing
