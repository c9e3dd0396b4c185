// The program's terminal output proven right: the program runs in a pseudo-terminal,
// its bytes go to libvterm, and after every step of the fixed session the emulated
// screen must look like the program's own 80 x 25 screen, character and colour. The
// program's own screen comes from the same keys on the scripted terminal over the same
// disk. Each terminal type the program meets in use, and the monochrome set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_session.hpp"
#include "support/vterm_screen.hpp"

namespace taviro {
namespace {

using testing::FixedSession;
using testing::ProgramScreens;
using testing::SessionStep;
using testing::StepKind;
using testing::TerminalRun;

const std::string kDemoDisk = std::string(TAVIRO_DEMO_DIR) + "/disk1/";

struct TerminalCase {
  const char* name;
  std::vector<std::string> env;
  ColourMode mode;
};

class VtermScreenTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(VtermScreenTest, EveryStepShowsTheProgramsOwnScreen) {
  const TerminalCase& c = GetParam();
  const std::vector<SessionStep> steps = FixedSession();
  const std::vector<ScreenCells> screens =
      ProgramScreens(steps, kDemoDisk, c.mode == ColourMode::kMonochrome);
  ASSERT_EQ(screens.size(), steps.size() + 1);

  TerminalRun run(TAVIRO_BINARY, kDemoDisk, c.env);
  ASSERT_TRUE(run.started());
  // The start-up screen stays a second.
  ASSERT_TRUE(run.WaitForScreen(screens[0], c.mode, 10000))
      << "the menu bar\n"
      << testing::Differences(screens[0], c.mode, run.screen()) << testing::Dump(run.screen());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SessionStep& step = steps[i];
    if (step.kind == StepKind::kResize) {
      run.Resize(step.rows, step.cols);
    } else {
      run.Send(step.bytes);
    }
    // A step that changes nothing on the screen (a page printed) is done once the
    // program has been quiet a while.
    const int quiet_ms = screens[i + 1] == screens[i] ? 300 : 0;
    ASSERT_TRUE(run.WaitForScreen(screens[i + 1], c.mode, 10000, quiet_ms))
        << "step " << i + 1 << ": " << step.what << "\n"
        << testing::Differences(screens[i + 1], c.mode, run.screen())
        << testing::Dump(run.screen());
  }
}

// The terminal grows: the screen is drawn again, the cells beyond it blank. It shrinks
// back: its top-left stays, and nothing is sent. It shrinks below 80 x 25: the notice.
// It grows back: the screen again.
TEST_P(VtermScreenTest, AResizeDrawsTheScreenOnceAndASizeThatComesBackNothing) {
  const TerminalCase& c = GetParam();
  const std::vector<ScreenCells> screens =
      ProgramScreens({}, kDemoDisk, c.mode == ColourMode::kMonochrome);
  ASSERT_EQ(screens.size(), 1u);
  const ScreenCells& menu_bar = screens[0];
  TerminalRun run(TAVIRO_BINARY, kDemoDisk, c.env);
  ASSERT_TRUE(run.WaitForScreen(menu_bar, c.mode, 10000, 300));

  std::size_t sent = run.output().size();
  run.Resize(30, 100);
  ASSERT_TRUE(run.WaitForScreen(menu_bar, c.mode, 10000, 300))
      << testing::Differences(menu_bar, c.mode, run.screen());
  EXPECT_GT(run.output().size(), sent);

  sent = run.output().size();
  run.Resize(25, 80);
  ASSERT_TRUE(run.WaitForScreen(menu_bar, c.mode, 10000, 300))
      << testing::Differences(menu_bar, c.mode, run.screen());
  EXPECT_EQ(run.output().substr(sent), "");

  run.Resize(20, 70);
  ASSERT_TRUE(run.WaitForText("Agrandissez la fenêtre", 10000)) << testing::Dump(run.screen());
  run.Resize(25, 80);
  EXPECT_TRUE(run.WaitForScreen(menu_bar, c.mode, 10000, 300))
      << testing::Differences(menu_bar, c.mode, run.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, VtermScreenTest,
    ::testing::Values(
        TerminalCase{"xterm_256color", {"TERM=xterm-256color"}, ColourMode::kSixteen},
        TerminalCase{"xterm", {"TERM=xterm"}, ColourMode::kEight},
        TerminalCase{"tmux_256color", {"TERM=tmux-256color"}, ColourMode::kSixteen},
        TerminalCase{"screen", {"TERM=screen"}, ColourMode::kEight},
        TerminalCase{"linux", {"TERM=linux"}, ColourMode::kEight},
        TerminalCase{"no_color", {"TERM=xterm-256color", "NO_COLOR=1"}, ColourMode::kMonochrome}),
    [](const ::testing::TestParamInfo<TerminalCase>& param) { return param.param.name; });

}  // namespace
}  // namespace taviro
