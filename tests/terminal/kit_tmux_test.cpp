// The ncurses terminal in a real terminal: kit_demo runs under tmux on a private
// socket, with no user configuration and tmux's own TERM. Keys go in with send-keys;
// the screen comes back from capture-pane, polled against a deadline.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/terminal/terminal.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

using testing::Colours;
using testing::ColoursAt;
using testing::ColumnOf;
using testing::RunCommand;
using testing::TmuxSession;

class KitTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The demo, then its exit status, then the pane stays so that its screen can be read.
  void StartDemo(const std::string& environment = "") {
    ASSERT_TRUE(tmux.Start("ulimit -c 0; " + environment + " '" + std::string(TAVIRO_KIT_DEMO) +
                           "'; echo \"STATUS $?\"; exec sleep 600"));
  }

  // The demo writes its process id on row 20.
  pid_t DemoPid() {
    const std::string row = tmux.Row(20);
    const std::size_t at = row.find("PID ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::stol(row.substr(at + 4)));
  }

  bool WaitForWindow() { return tmux.WaitForRow(2, "Démo du kit"); }

  TmuxSession tmux;
};

TEST_F(KitTmuxTest, KeysFramesAndColours) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  // The main-window frame with its line-drawing corners, and the menu bar.
  EXPECT_EQ(tmux.Row(2).rfind("╒════", 0), 0u) << tmux.Screen();
  EXPECT_NE(tmux.Row(2).find("═╕"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Row(24).rfind("╘════", 0), 0u) << tmux.Screen();
  EXPECT_NE(tmux.Row(24).find("═╛"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1).rfind("  Fichier   Aide ", 0), 0u) << tmux.Screen();
  EXPECT_EQ(tmux.Row(25).rfind(" Ouvrir ou fermer.", 0), 0u) << tmux.Screen();
  EXPECT_NE(tmux.Row(21).find("COULEUR"), std::string::npos) << tmux.Screen();

  // PC colours as the terminal shows them: red and blue swapped into ANSI order,
  // bright foregrounds as colours 8-15, light grey on black explicit (not the default).
  const std::vector<std::string> escaped = tmux.Capture(true);
  EXPECT_EQ(ColoursAt(escaped, 1, 1), (Colours{0, 7}));   // 0x70 bar
  EXPECT_EQ(ColoursAt(escaped, 1, 3), (Colours{15, 0}));  // 0x0F current item
  EXPECT_EQ(ColoursAt(escaped, 1, 13), (Colours{1, 7}));  // 0x74 select letter, red
  EXPECT_EQ(ColoursAt(escaped, 2, 1), (Colours{6, 0}));   // 0x03 frame, cyan
  const int title_col = ColumnOf(tmux.Row(2), "Démo");
  ASSERT_GT(title_col, 0);
  EXPECT_EQ(ColoursAt(escaped, 2, title_col), (Colours{15, 6}));  // 0x3F title
  EXPECT_EQ(ColoursAt(escaped, 25, 2), (Colours{7, 0}));          // 0x07 help line

  // The menu: Down opens the submenu (menu frame), Enter picks its first item.
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForRow(2, "┌────────┐"));
  EXPECT_NE(tmux.Row(3).find("│ Ouvrir │"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Row(5).find("└────────┘"), std::string::npos) << tmux.Screen();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(4, "CHOIX 11 TOUCHE 13"));

  // Every key once, each with the PC code it must give and nothing more.
  struct KeyCase {
    const char* tmux_key;
    int code;
  };
  const KeyCase keys[] = {{"F1", key::kF1},
                          {"Up", key::kUp},
                          {"Down", key::kDown},
                          {"Left", key::kLeft},
                          {"Right", key::kRight},
                          {"Home", key::kHome},
                          {"End", key::kEnd},
                          {"PPage", key::kPgUp},
                          {"NPage", key::kPgDn},
                          {"Escape", 27},
                          {"C-s", 19},
                          {"C-q", 17},
                          {"C-r", 18},
                          {"C-z", 26},
                          {"C-c", 3},
                          {"é", 0x82},
                          {"Ê", 0xD2},
                          {"╗", 187}};
  int count = 0;
  for (const KeyCase& k : keys) {
    tmux.SendKeys({k.tmux_key});
    const std::string expected =
        "│ KEY " + std::to_string(k.code) + " #" + std::to_string(++count) + " ";
    ASSERT_TRUE(tmux.WaitForRow(12, expected)) << "key " << k.tmux_key;
  }

  tmux.SendKeys({"q"});
  ASSERT_TRUE(tmux.WaitForText("STATUS 0"));
  EXPECT_NE(tmux.Screen().find("FIN DU KIT"), std::string::npos) << tmux.Screen();
  // Back on the normal screen, with the cursor shown.
  EXPECT_EQ(tmux.PaneState(), "0 1\n");
}

TEST_F(KitTmuxTest, TheUsualTerminalsSequencesWhateverTermSays) {
  // tmux's own TERM describes none of these; each is what xterm, rxvt or the Linux
  // console sends.
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  tmux.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForRow(4, "CHOIX 11 TOUCHE 13"));
  struct SequenceCase {
    const char* terminal;
    std::string bytes;
    int code;
  };
  const SequenceCase cases[] = {
      {"xterm", "\x1b[H", key::kHome},
      {"xterm", "\x1bOH", key::kHome},
      {"xterm", "\x1b[F", key::kEnd},
      {"xterm", "\x1bOF", key::kEnd},
      {"rxvt", "\x1b[7~", key::kHome},
      {"rxvt", "\x1b[8~", key::kEnd},
      {"linux", "\x1b[1~", key::kHome},
      {"linux", "\x1b[4~", key::kEnd},
      {"xterm", "\x1b[5~", key::kPgUp},
      {"xterm", "\x1b[6~", key::kPgDn},
      {"xterm", "\x1b[2~", key::kIns},
      {"xterm", "\x1b[3~", key::kDel},
      {"xterm", "\x1bOP", key::kF1},
      {"xterm", "\x1bOS", key::Extended(62)},
      {"rxvt", "\x1b[11~", key::kF1},
      {"rxvt", "\x1b[14~", key::Extended(62)},
      {"linux", "\x1b[[A", key::kF1},
      {"linux", "\x1b[[E", key::Extended(63)},
      {"xterm", "\x1b[15~", key::Extended(63)},
      {"xterm", "\x1b[21~", key::kF10},
      {"xterm", "\x1bOA", key::kUp},
      {"xterm", "\x1bOD", key::kLeft},
  };
  int count = 0;
  for (const SequenceCase& c : cases) {
    tmux.SendBytes(c.bytes);
    const std::string expected =
        "│ KEY " + std::to_string(c.code) + " #" + std::to_string(++count) + " ";
    ASSERT_TRUE(tmux.WaitForRow(12, expected)) << c.terminal << " sequence for " << c.code;
  }
}

TEST_F(KitTmuxTest, CtrlCOrCtrlQAtTheSmallWindowNoticeLeaves) {
  for (const char* key : {"C-c", "C-q"}) {
    TmuxSession session;
    ASSERT_TRUE(session.Start("ulimit -c 0; '" + std::string(TAVIRO_KIT_DEMO) +
                              "'; echo \"STATUS $?\"; exec sleep 600"));
    ASSERT_TRUE(session.WaitForRow(2, "Démo du kit"));
    ASSERT_TRUE(session.Resize(60, 20));
    ASSERT_TRUE(session.WaitForText("Ctrl-C ou Ctrl-Q pour quitter."));
    session.SendKeys({key});
    ASSERT_TRUE(session.WaitForText("STATUS 0")) << key;
    EXPECT_NE(session.Screen().find("QUITTE"), std::string::npos) << session.Screen();
    EXPECT_EQ(session.PaneState(), "0 1\n") << key;
  }
}

TEST_F(KitTmuxTest, SmallTerminalShowsTheNoticeAndResizeIsNoKey) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  tmux.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitForRow(4, "CHOIX 11"));

  ASSERT_TRUE(tmux.Resize(60, 20));
  ASSERT_TRUE(tmux.WaitForRow(1, "Agrandissez la fenêtre : 80 colonnes sur 25 lignes"));
  EXPECT_EQ(tmux.Screen().find("╒"), std::string::npos) << tmux.Screen();

  ASSERT_TRUE(tmux.Resize(80, 25));
  ASSERT_TRUE(WaitForWindow());
  EXPECT_NE(tmux.Row(4).find("CHOIX 11"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Agrandissez"), std::string::npos) << tmux.Screen();
  // The two resizes gave no key: the first key typed is key 1.
  tmux.SendKeys({"y"});
  ASSERT_TRUE(tmux.WaitForRow(12, "│ KEY 121 #1 "));
}

TEST_F(KitTmuxTest, MonochromeWhenNoColorIsSet) {
  StartDemo("NO_COLOR=1");
  ASSERT_TRUE(WaitForWindow());
  EXPECT_NE(tmux.Row(21).find("MONO"), std::string::npos) << tmux.Screen();
}

struct SignalCase {
  int signal;
  const char* status;  // as the shell reports it: 128 + the signal
};

class KitSignalTest : public KitTmuxTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(KitSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  ASSERT_TRUE(tmux.WaitFor("the process id", [&] { return DemoPid() > 0; }));
  ASSERT_EQ(kill(DemoPid(), GetParam().signal), 0);
  ASSERT_TRUE(tmux.WaitForText(std::string("STATUS ") + GetParam().status));
  EXPECT_EQ(tmux.PaneState(), "0 1\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, KitSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, "143"}, SignalCase{SIGHUP, "129"},
                                           SignalCase{SIGINT, "130"}, SignalCase{SIGQUIT, "131"},
                                           SignalCase{SIGSEGV, "139"}, SignalCase{SIGABRT, "134"}));

TEST_F(KitTmuxTest, StopLeavesTheScreenAndContinueRepaints) {
  // A shell with job control, so that the stop really stops and fg continues.
  if (RunCommand({"bash", "--version"}).status != 0) GTEST_SKIP() << "bash is not installed";
  ASSERT_TRUE(tmux.Start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"));
  ASSERT_TRUE(tmux.WaitForText("$"));
  tmux.Type("ulimit -c 0; '" + std::string(TAVIRO_KIT_DEMO) + "'");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForWindow());
  ASSERT_TRUE(tmux.WaitFor("the process id", [&] { return DemoPid() > 0; }));

  ASSERT_EQ(kill(DemoPid(), SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitForText("Stopped"));
  EXPECT_EQ(tmux.PaneState(), "0 1\n");

  tmux.Type("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(tmux.PaneState(), "1 0\n");
  EXPECT_EQ(tmux.Row(1).rfind("  Fichier   Aide ", 0), 0u) << tmux.Screen();
  // The keyboard works as before: cursor keys still arrive as keys.
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForRow(2, "┌────────┐"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(4, "CHOIX 11 TOUCHE 13"));
  tmux.SendKeys({"q"});
  ASSERT_TRUE(tmux.WaitForText("FIN DU KIT"));
}

}  // namespace
}  // namespace taviro
