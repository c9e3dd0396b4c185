/*
 * Runs one list of steps in two ways so that the results can be compared. ProgramScreens plays the
 * keys on the scripted terminal inside this process and collects the screen at each read;
 * TerminalRun starts the program in a pseudo-terminal, where the caller sends the bytes of the
 * same steps. Whatever the program writes passes through Pump into the libvterm screen, which the
 * two waiting methods compare with an expected screen or search for a text. Changes and Everything
 * count cells and glyph bytes as a measure for that output.
 */
#include "support/terminal_session.hpp"
#include "dialogs/colours.hpp"

#include <filesystem>
#include <utility>

#include "codepage/cp850.hpp"
#include "codepage/cp850_glyphs.hpp"
#include "shell/main_loop.hpp"
#include "shell/session_settings.hpp"
#include "shell/start_up.hpp"
#include "support/test_app.hpp"

namespace taviro::testing {

namespace {

// Keeps one key press in both its forms, the code and the bytes. The values follow the field order
// of SessionStep, and the step stores the pointer what, not a copy, so it has to outlive the step;
// the literals here do.
SessionStep Key(const char* what, StepKind kind, KeyCode key, std::string bytes) {
  return {what, kind, key, std::move(bytes), 0, 0};
}

SessionStep Letter(const char* what, StepKind kind, char letter) {
  return Key(what, kind, static_cast<unsigned char>(letter), std::string(1, letter));
}

SessionStep Enter(const char* what, StepKind kind) {
  return Key(what, kind, key::kEnter, "\r");
}

SessionStep Esc(const char* what, StepKind kind) {
  return Key(what, kind, key::kEsc, "\x1b");
}

SessionStep Down(const char* what, StepKind kind) {
  return Key(what, kind, key::kDown, "\x1b[B");
}

SessionStep Right(const char* what, StepKind kind) {
  return Key(what, kind, key::kRight, "\x1b[C");
}

SessionStep Resize(const char* what, int rows, int cols) {
  SessionStep step{what, StepKind::kResize, 0, {}, 0, 0};
  step.rows = rows;
  step.cols = cols;
  return step;
}

// Copies the regular files of one level and leaves subfolders out. The name is appended to the
// target as it stands, so the target must end in a slash, as TempDir::path() does.
void CopyFolder(const std::string& from, const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), to + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

const char* StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::kMenu:
      return "menu";
    case StepKind::kLoad:
      return "loading";
    case StepKind::kPick:
      return "pick list";
    case StepKind::kTable:
      return "table";
    case StepKind::kChart:
      return "chart";
    case StepKind::kPager:
      return "pager";
    case StepKind::kResize:
      return "resize";
  }
  // Reached only by a value outside the enumerators; a new kind needs its own case above.
  return "?";
}

std::vector<SessionStep> FixedSession() {
  using K = StepKind;
  // Each key acts on the state the earlier ones left, so adding, removing or moving a step changes
  // what the later ones do. The second resize restores the first size before the last key.
  return {
      Letter("Fichiers: the disk prompt", K::kLoad, 'f'),
      Letter("a key: the names, the next prompt", K::kLoad, ' '),
      Esc("Esc: the loading ends", K::kLoad),
      Letter("Critères", K::kMenu, 'c'),
      Enter("an individual: OUI", K::kMenu),
      Down("the next criterion", K::kMenu),
      Enter("the pick list of names", K::kPick),
      Down("the next name", K::kPick),
      Down("the next name", K::kPick),
      Enter("the name is chosen", K::kMenu),
      Down("the next criterion", K::kMenu),
      Enter("a sample: OUI", K::kMenu),
      Esc("the criteria screen closes", K::kMenu),
      Letter("Résultats", K::kMenu, 'r'),
      Down("Série T", K::kMenu),
      Down("Série A", K::kMenu),
      Enter("the series A table", K::kTable),
      Esc("its second page", K::kTable),
      Esc("the table ends", K::kMenu),
      Right("Graphiques", K::kMenu),
      Down("Série T", K::kMenu),
      Enter("the first series T chart", K::kChart),
      Enter("the page printed", K::kPager),
      Esc("the next chart", K::kChart),
      Esc("the charts end", K::kMenu),
      Esc("the submenu closes", K::kMenu),
      Letter("Liste", K::kMenu, 'l'),
      Enter("the names of every student", K::kPick),
      Down("the next name", K::kPick),
      Down("the next name", K::kPick),
      Esc("the list closes", K::kPick),
      Right("Fichiers", K::kMenu),
      Right("Critères", K::kMenu),
      Right("Automatique", K::kMenu),
      Esc("the exit question", K::kMenu),
      Resize("a larger terminal", 30, 100),
      Resize("80 x 25 again", 25, 80),
      Esc("the question closes", K::kMenu),
  };
}

std::vector<ScreenCells> ProgramScreens(const std::vector<SessionStep>& steps,
                                        const std::string& disk_folder, bool monochrome) {
  TestApp t(false);
  CopyFolder(disk_folder, t.dir.path());
  t.app.ui.monochrome = monochrome;
  // TestApp's constructor filled the colour table before the monochrome flag was set here, so it
  // is filled again.
  SetColourTable(t.app.ui);
  for (const SessionStep& step : steps) {
    // The whole script is queued before the program starts; the ScriptExhausted caught below is
    // the expected end of the run, once the keys are used up.
    if (step.kind != StepKind::kResize) t.terminal.Type(step.key);
  }
  try {
    RunProgram(t.app, SessionSettings{});
  } catch (const ScriptExhausted&) {
  }
  const std::vector<ScreenCells>& at_read = t.terminal.screens_at_read;
  std::vector<ScreenCells> screens;
  std::size_t read = 0;
  if (at_read.empty()) return screens;
  screens.push_back(at_read[read]);
  for (const SessionStep& step : steps) {
    // A resize changes nothing of the program's screen.
    if (step.kind != StepKind::kResize) ++read;
    if (read >= at_read.size()) break;
    screens.push_back(at_read[read]);
  }
  return screens;
}

ChangedCells Changes(const ScreenCells& before, const ScreenCells& after, ColourMode mode) {
  ChangedCells changed;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const SeenCell now = Expected(after[row][col], mode);
      // Both cells are compared as they look in this mode, so a difference in the stored cell that
      // cannot be seen is not counted. A cell that turns into é adds 1 cell and 2 bytes; colour
      // escapes are not part of the sum.
      if (LookAlike(now, Expected(before[row][col], mode))) continue;
      std::string utf8;
      AppendUtf8(utf8, now.ch);
      ++changed.cells;
      changed.bytes += static_cast<long>(utf8.size());
    }
  }
  return changed;
}

ChangedCells Everything(const ScreenCells& screen) {
  ChangedCells all;
  for (const auto& row : screen) {
    for (const Cell& cell : row) {
      std::string utf8;
      AppendUtf8(utf8, Cp850Glyph(cell.ch, cell.line_drawing));
      ++all.cells;
      all.bytes += static_cast<long>(utf8.size());
    }
  }
  return all;
}

namespace {

PtyOptions Options(const TempDir& disk, const std::string& program, const std::string& demo_disk,
                   const std::vector<std::string>& env, const std::vector<std::string>& wrapper) {
  // The copy is made here, while the options are built, so that the files are in place before the
  // program starts. This relies on disk_ being declared before program_ in TerminalRun.
  CopyFolder(demo_disk, disk.path());
  PtyOptions options;
  options.argv = wrapper;
  // The program follows the wrapper's own arguments: a wrapper of strace and -f gives strace -f
  // program.
  options.argv.push_back(program);
  options.dir = disk.path();
  options.env = env;
  options.env.push_back("LANG=C.UTF-8");
  return options;
}

}  // namespace

TerminalRun::TerminalRun(const std::string& program, const std::string& demo_disk,
                         const std::vector<std::string>& env,
                         const std::vector<std::string>& wrapper)
    : program_(Options(disk_, program, demo_disk, env, wrapper)) {}

bool TerminalRun::Pump(int wait_ms) {
  const std::string bytes = program_.Read(wait_ms);
  // An empty read leaves the count and the time alone, so reads_ and last_byte_ speak only of
  // reads that brought bytes.
  if (bytes.empty()) return false;
  ++reads_;
  output_ += bytes;
  screen_.Feed(bytes);
  last_byte_ = std::chrono::steady_clock::now();
  return true;
}

bool TerminalRun::WaitForScreen(const ScreenCells& expected, ColourMode mode, int deadline_ms,
                                int quiet_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
  // The comparison comes before any read: a screen that already matches succeeds at once, even if
  // output of the last key is still on its way. Passing quiet_ms makes the call read on after the
  // match.
  while (!Differences(expected, mode, screen_).empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits are cut into slices of at most 20 ms, and to what is left near the deadline: with 7 ms
    // left it waits 7.
    Pump(static_cast<int>(std::min<long>(left.count(), 20)));
  }
  // Each burst of output starts the quiet period anew.
  while (quiet_ms > 0 && Pump(quiet_ms)) {
  }
  return true;
}

bool TerminalRun::WaitForText(const std::string& text, int deadline_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
  while (Dump(screen_).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pump(20);
  }
  return true;
}

void TerminalRun::Resize(int rows, int cols) {
  // Both sizes change before the next Pump, since output laid out for the new size must be fed to
  // a screen of that size.
  screen_.Resize(rows, cols);
  program_.Resize(rows, cols);
}

}  // namespace taviro::testing
