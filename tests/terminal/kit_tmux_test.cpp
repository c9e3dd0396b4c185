// The ncurses terminal in a real terminal: kit_demo runs under tmux on a private
// socket, with no user configuration and tmux's own TERM. Keys go in with send-keys;
// the screen comes back from capture-pane, polled against a deadline.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace taviro {
namespace {

struct Output {
  int status = -1;  // exit code, -1 when the program could not run or was killed
  std::string out;
};

// The environment of this process for tmux, in the C.UTF-8 locale and outside any
// tmux the tests may run in.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view var(*entry);
    if (var.starts_with("LANG=") || var.starts_with("LC_") || var.starts_with("TMUX") ||
        var.starts_with("NO_COLOR=")) {
      continue;
    }
    env.emplace_back(var);
  }
  env.emplace_back("LANG=C.UTF-8");
  return env;
}

// Runs a program (no shell) and collects its standard output.
Output RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& var : env) envp.push_back(var.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Output result;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  if (spawned != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Column (1-based, in characters) where the text starts on the line, 0 when absent.
int ColumnOf(const std::string& line, const std::string& text) {
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (std::size_t i = 0; i < at; i += Utf8Length(static_cast<unsigned char>(line[i]))) ++col;
  return col;
}

// Foreground and background of a cell in the output of capture-pane -e, as colour
// numbers 0-15 (-1 for the terminal's default). The escapes carry state from one
// line to the next, so the rows above are read too.
struct Colours {
  int fg = -1;
  int bg = -1;
  bool operator==(const Colours&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Colours& colours) {
  return out << "{fg " << colours.fg << ", bg " << colours.bg << "}";
}

void ApplySgr(std::string_view params, Colours& colours) {
  std::vector<int> numbers;
  std::istringstream in{std::string(params)};
  for (std::string item; std::getline(in, item, ';');) {
    numbers.push_back(item.empty() ? 0 : std::stoi(item));
  }
  if (numbers.empty()) numbers.push_back(0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int p = numbers[i];
    if (p == 0) {
      colours = {};
    } else if (p >= 30 && p <= 37) {
      colours.fg = p - 30;
    } else if (p >= 90 && p <= 97) {
      colours.fg = p - 90 + 8;
    } else if (p == 39) {
      colours.fg = -1;
    } else if (p >= 40 && p <= 47) {
      colours.bg = p - 40;
    } else if (p >= 100 && p <= 107) {
      colours.bg = p - 100 + 8;
    } else if (p == 49) {
      colours.bg = -1;
    } else if ((p == 38 || p == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (p == 38 ? colours.fg : colours.bg) = numbers[i + 2];
      i += 2;
    }
  }
}

Colours ColoursAt(const std::vector<std::string>& escaped_lines, int row, int col) {
  Colours colours;
  for (int r = 1; r <= row && r <= static_cast<int>(escaped_lines.size()); ++r) {
    const std::string& line = escaped_lines[static_cast<std::size_t>(r - 1)];
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        // Parameters and intermediates run up to the final byte (0x40-0x7E).
        std::size_t end = i + 2;
        while (end < line.size() && line[end] >= 0x20 && line[end] < 0x40) ++end;
        if (end == line.size()) break;
        if (line[end] == 'm') ApplySgr(std::string_view(line).substr(i + 2, end - i - 2), colours);
        i = end + 1;
        continue;
      }
      ++column;
      if (r == row && column == col) return colours;
      i += Utf8Length(static_cast<unsigned char>(line[i]));
    }
  }
  return colours;
}

class KitTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunProgram({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "taviro-kit-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : socket_) {
      if (c == '/') c = '-';
    }
  }

  void TearDown() override {
    if (!started_) return;
    Tmux({"kill-server"});
    // The server leaves its socket file behind.
    if (!socket_path_.empty()) unlink(socket_path_.c_str());
  }

  Output Tmux(std::vector<std::string> args) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  }

  // Starts an 80 x 25 pane running the shell command.
  void Start(const std::string& command) {
    const Output started =
        Tmux({"start-server", ";", "set-option", "-g", "status", "off", ";", "new-session", "-d",
              "-x", "80", "-y", "25", "-s", "kit", command});
    ASSERT_EQ(started.status, 0) << "tmux did not start";
    started_ = true;
    socket_path_ = Tmux({"display-message", "-p", "#{socket_path}"}).out;
    if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  }

  // The demo, then its exit status, then the pane stays so that its screen can be read.
  void StartDemo(const std::string& environment = "") {
    Start("ulimit -c 0; " + environment + " '" + std::string(TAVIRO_KIT_DEMO) +
          "'; echo \"STATUS $?\"; exec sleep 600");
  }

  std::vector<std::string> Capture(bool escapes = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", "kit"};
    if (escapes) args.push_back("-e");
    return Lines(Tmux(args).out);
  }

  // Row 1 to 25 of the pane, empty when the pane has fewer.
  std::string Row(int row) {
    const std::vector<std::string> lines = Capture();
    return row <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row - 1)] : "";
  }

  std::string Screen() {
    std::string all;
    for (const std::string& line : Capture()) all += line + "\n";
    return all;
  }

  std::string PaneState() {
    return Tmux({"display-message", "-p", "-t", "kit", "#{alternate_on} #{cursor_flag}"}).out;
  }

  // Polls until the check holds; fails the test (with the screen) at the deadline.
  bool WaitFor(const std::string& what, const std::function<bool()>& check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (check()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "timed out waiting for " << what << "; the screen:\n" << Screen();
    return false;
  }

  bool WaitForRow(int row, const std::string& text) {
    return WaitFor("\"" + text + "\" on row " + std::to_string(row),
                   [&] { return Row(row).find(text) != std::string::npos; });
  }

  bool WaitForText(const std::string& text) {
    return WaitFor("\"" + text + "\"", [&] { return Screen().find(text) != std::string::npos; });
  }

  void SendKeys(std::initializer_list<std::string> keys) {
    std::vector<std::string> args = {"send-keys", "-t", "kit"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_EQ(Tmux(args).status, 0);
  }

  void Type(const std::string& text) {
    ASSERT_EQ(Tmux({"send-keys", "-t", "kit", "-l", text}).status, 0);
  }

  // The demo writes its process id on row 20.
  pid_t DemoPid() {
    const std::string row = Row(20);
    const std::size_t at = row.find("PID ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::stol(row.substr(at + 4)));
  }

  bool WaitForWindow() { return WaitForRow(2, "Démo du kit"); }

  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

TEST_F(KitTmuxTest, KeysFramesAndColours) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  // The main-window frame with its line-drawing corners, and the menu bar.
  EXPECT_EQ(Row(2).rfind("╒════", 0), 0u) << Screen();
  EXPECT_NE(Row(2).find("═╕"), std::string::npos) << Screen();
  EXPECT_EQ(Row(24).rfind("╘════", 0), 0u) << Screen();
  EXPECT_NE(Row(24).find("═╛"), std::string::npos) << Screen();
  EXPECT_EQ(Row(1).rfind("  Fichier   Aide ", 0), 0u) << Screen();
  EXPECT_EQ(Row(25).rfind(" Ouvrir ou fermer.", 0), 0u) << Screen();
  EXPECT_NE(Row(21).find("COULEUR"), std::string::npos) << Screen();

  // PC colours as the terminal shows them: red and blue swapped into ANSI order,
  // bright foregrounds as colours 8-15, light grey on black explicit (not the default).
  const std::vector<std::string> escaped = Capture(true);
  EXPECT_EQ(ColoursAt(escaped, 1, 1), (Colours{0, 7}));   // 0x70 bar
  EXPECT_EQ(ColoursAt(escaped, 1, 3), (Colours{15, 0}));  // 0x0F current item
  EXPECT_EQ(ColoursAt(escaped, 1, 13), (Colours{1, 7}));  // 0x74 select letter, red
  EXPECT_EQ(ColoursAt(escaped, 2, 1), (Colours{6, 0}));   // 0x03 frame, cyan
  const int title_col = ColumnOf(Row(2), "Démo");
  ASSERT_GT(title_col, 0);
  EXPECT_EQ(ColoursAt(escaped, 2, title_col), (Colours{15, 6}));  // 0x3F title
  EXPECT_EQ(ColoursAt(escaped, 25, 2), (Colours{7, 0}));          // 0x07 help line

  // The menu: Down opens the submenu (menu frame), Enter picks its first item.
  SendKeys({"Down"});
  ASSERT_TRUE(WaitForRow(2, "┌────────┐"));
  EXPECT_NE(Row(3).find("│ Ouvrir │"), std::string::npos) << Screen();
  EXPECT_NE(Row(5).find("└────────┘"), std::string::npos) << Screen();
  SendKeys({"Enter"});
  ASSERT_TRUE(WaitForRow(4, "CHOIX 11 TOUCHE 13"));

  // Every key once, each with the PC code it must give and nothing more.
  struct KeyCase {
    const char* tmux_key;
    int code;
  };
  const KeyCase keys[] = {{"F1", 187},    {"Up", 200},    {"Down", 208}, {"Left", 203},
                          {"Right", 205}, {"Home", 199},  {"End", 207},  {"PPage", 201},
                          {"NPage", 209}, {"Escape", 27}, {"C-s", 19},   {"C-q", 17},
                          {"C-r", 18},    {"C-z", 26},    {"C-c", 3},    {"é", 0x82}};
  int count = 0;
  for (const KeyCase& k : keys) {
    SendKeys({k.tmux_key});
    const std::string expected =
        "│ KEY " + std::to_string(k.code) + " #" + std::to_string(++count) + " ";
    ASSERT_TRUE(WaitForRow(12, expected)) << "key " << k.tmux_key;
  }

  SendKeys({"q"});
  ASSERT_TRUE(WaitForText("STATUS 0"));
  EXPECT_NE(Screen().find("FIN DU KIT"), std::string::npos) << Screen();
  // Back on the normal screen, with the cursor shown.
  EXPECT_EQ(PaneState(), "0 1\n");
}

TEST_F(KitTmuxTest, SmallTerminalShowsTheNoticeAndResizeIsNoKey) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(WaitForRow(4, "CHOIX 11"));

  ASSERT_EQ(Tmux({"resize-window", "-t", "kit", "-x", "60", "-y", "20"}).status, 0);
  ASSERT_TRUE(WaitForRow(1, "Agrandissez la fenêtre : 80 colonnes sur 25 lignes"));
  EXPECT_EQ(Screen().find("╒"), std::string::npos) << Screen();

  ASSERT_EQ(Tmux({"resize-window", "-t", "kit", "-x", "80", "-y", "25"}).status, 0);
  ASSERT_TRUE(WaitForWindow());
  EXPECT_NE(Row(4).find("CHOIX 11"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("Agrandissez"), std::string::npos) << Screen();
  // The two resizes gave no key: the first key typed is key 1.
  SendKeys({"y"});
  ASSERT_TRUE(WaitForRow(12, "│ KEY 121 #1 "));
}

TEST_F(KitTmuxTest, MonochromeWhenNoColorIsSet) {
  StartDemo("NO_COLOR=1");
  ASSERT_TRUE(WaitForWindow());
  EXPECT_NE(Row(21).find("MONO"), std::string::npos) << Screen();
}

struct SignalCase {
  int signal;
  const char* status;  // as the shell reports it: 128 + the signal
};

class KitSignalTest : public KitTmuxTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(KitSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  StartDemo();
  ASSERT_TRUE(WaitForWindow());
  ASSERT_TRUE(WaitFor("the process id", [&] { return DemoPid() > 0; }));
  ASSERT_EQ(kill(DemoPid(), GetParam().signal), 0);
  ASSERT_TRUE(WaitForText(std::string("STATUS ") + GetParam().status));
  EXPECT_EQ(PaneState(), "0 1\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, KitSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, "143"}, SignalCase{SIGHUP, "129"},
                                           SignalCase{SIGSEGV, "139"}, SignalCase{SIGABRT, "134"}));

TEST_F(KitTmuxTest, StopLeavesTheScreenAndContinueRepaints) {
  // A shell with job control, so that the stop really stops and fg continues.
  if (RunProgram({"bash", "--version"}).status != 0) GTEST_SKIP() << "bash is not installed";
  Start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(WaitForText("$"));
  Type("ulimit -c 0; '" + std::string(TAVIRO_KIT_DEMO) + "'");
  SendKeys({"Enter"});
  ASSERT_TRUE(WaitForWindow());
  ASSERT_TRUE(WaitFor("the process id", [&] { return DemoPid() > 0; }));

  ASSERT_EQ(kill(DemoPid(), SIGTSTP), 0);
  ASSERT_TRUE(WaitForText("Stopped"));
  EXPECT_EQ(PaneState(), "0 1\n");

  Type("fg");
  SendKeys({"Enter"});
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(PaneState(), "1 0\n");
  EXPECT_EQ(Row(1).rfind("  Fichier   Aide ", 0), 0u) << Screen();
  // The keyboard works as before: cursor keys still arrive as keys.
  SendKeys({"Down"});
  ASSERT_TRUE(WaitForRow(2, "┌────────┐"));
  SendKeys({"Enter"});
  ASSERT_TRUE(WaitForRow(4, "CHOIX 11 TOUCHE 13"));
  SendKeys({"q"});
  ASSERT_TRUE(WaitForText("FIN DU KIT"));
}

}  // namespace
}  // namespace taviro
