/*
 * Drives a program inside a detached tmux server by running the tmux command line once for each
 * request. The methods of TmuxSession build arguments, Tmux adds the private socket, and
 * RunCommand spawns the client and collects its output and exit code. Start has to come before
 * keys or captures. Since a key is only handed over, not answered, a test sends it and then polls
 * with one of the WaitFor methods. Lines, ColumnOf and ColoursAt take the captured text apart.
 */
#include "support/tmux_session.hpp"

#include <cstdio>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace taviro::testing {
namespace {

// Session name given to new-session and used as the -t target of the later commands, so the two
// must stay the same.
constexpr const char* kTarget = "taviro";

// The environment of this process, in the C.UTF-8 locale and outside any tmux the
// tests may run in (TMUX_TMPDIR included, so that the socket is tmux's default).
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view var(*entry);
    // The LC_ variables go as well because they take precedence over LANG, which is set below.
    if (var.starts_with("LANG=") || var.starts_with("LC_") || var.starts_with("TMUX") ||
        var.starts_with("NO_COLOR=")) {
      continue;
    }
    env.emplace_back(var);
  }
  env.emplace_back("LANG=C.UTF-8");
  return env;
}

// Length of a UTF-8 sequence by its first byte. A continuation byte would count as 1, so callers
// must step from one first byte to the next.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void ApplySgr(std::string_view params, Colours& colours) {
  std::vector<int> numbers;
  std::istringstream in{std::string(params)};
  for (std::string item; std::getline(in, item, ';');) {
    numbers.push_back(item.empty() ? 0 : std::stoi(item));
  }
  // An escape without parameters, ESC[m, means reset, the same as 0.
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
      // Skips the 5 and the colour number, which would otherwise be read as codes: in 38;5;31 the
      // 31 would set the foreground to 1.
      i += 2;
    }
  }
}

// A socket name no other test shares, even under a parallel ctest: the process,
// the test and the moment. Short enough for a Unix socket path.
std::string UniqueSocketName() {
  std::string test = "none";
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = info->name();
  }
  if (test.size() > 40) test.resize(40);
  for (char& c : test) {
    // Parameterized tests have a slash in their names, which would act as a directory separator in
    // the socket's path.
    if (c == '/') c = '-';
  }
  std::ostringstream name;
  name << "taviro-" << getpid() << "-" << test << "-" << std::hex
       << std::chrono::steady_clock::now().time_since_epoch().count();
  return name.str();
}

}  // namespace

CommandOutput RunCommand(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  // These pointers reach into env, so it must be complete before this loop and stay unchanged
  // until the spawn.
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
  // The parent must give up its write end, or the loop below would never see the end of the
  // output. After a failed spawn this also ends the loop at once.
  close(fds[1]);
  CommandOutput result;
  char buffer[4096];
  for (;;) {
    // The output is read to its end before waitpid: a child with more output than the pipe holds
    // would block in its write and never exit.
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

// Finds the byte offset, then walks to it one character at a time. In "é: x" the x is at byte 4,
// after é (2 bytes), the colon and the space, so the result is 4.
int ColumnOf(const std::string& line, const std::string& text) {
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (std::size_t i = 0; i < at; i += Utf8Length(static_cast<unsigned char>(line[i]))) ++col;
  return col;
}

std::ostream& operator<<(std::ostream& out, const Colours& colours) {
  return out << "{fg " << colours.fg << ", bg " << colours.bg << "}";
}

// Replays the colour escapes from the first row and stops at the wanted cell, after the escapes
// before it have been applied. For ESC[31m A ESC[39m B without the spaces, column 1 gives fg 1 and
// column 2 gives fg -1. A column past the end of the row gives the colours in force there.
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
        // Any escape of this form is stepped over without counting a column, whether or not it
        // sets colours.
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

bool TmuxSession::Available() {
  return RunCommand({"tmux", "-V"}).status == 0;
}

TmuxSession::TmuxSession() : socket_(UniqueSocketName()) {}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  Tmux({"kill-server"});
  // The server leaves its socket file behind.
  if (!socket_path_.empty()) unlink(socket_path_.c_str());
}

CommandOutput TmuxSession::Tmux(const std::vector<std::string>& args) const {
  // These options have to stand before the command: -L picks this session's server, and /dev/null
  // takes the place of a configuration file.
  std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv);
}

bool TmuxSession::Start(const std::string& command) {
  const CommandOutput started =
      Tmux({"start-server", ";", "set-option", "-g", "status", "off", ";", "new-session", "-d",
            "-x", "80", "-y", "25", "-s", kTarget, command});
  // Even a failed start may have left a server behind.
  started_ = true;
  socket_path_ = Tmux({"display-message", "-p", "#{socket_path}"}).out;
  // The printed path ends in a newline that is not part of the file name, and the destructor's
  // unlink needs the exact name.
  if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  if (started.status != 0) {
    ADD_FAILURE() << "tmux did not start (status " << started.status << ")";
    return false;
  }
  return true;
}

std::vector<std::string> TmuxSession::Capture(bool escapes) const {
  // -N keeps trailing spaces, so blank cells at the end of a row stay in the text.
  std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", kTarget};
  if (escapes) args.push_back("-e");
  return Lines(Tmux(args).out);
}

// Takes a new capture on each call, so two calls may show different moments; use one Capture to
// compare rows.
std::string TmuxSession::Row(int row) const {
  const std::vector<std::string> lines = Capture();
  return row >= 1 && row <= static_cast<int>(lines.size())
             ? lines[static_cast<std::size_t>(row - 1)]
             : "";
}

std::string TmuxSession::Screen() const {
  std::string all;
  for (const std::string& line : Capture()) all += line + "\n";
  return all;
}

std::string TmuxSession::PaneState() const {
  return Tmux({"display-message", "-p", "-t", kTarget, "#{alternate_on} #{cursor_flag}"}).out;
}

bool TmuxSession::Resize(int columns, int rows) const {
  // Success means that tmux took the new size, not that the program has redrawn; wait for the
  // screen afterwards.
  return Tmux({"resize-window", "-t", kTarget, "-x", std::to_string(columns), "-y",
               std::to_string(rows)})
             .status == 0;
}

bool TmuxSession::WaitFor(const std::string& what, const std::function<bool()>& check) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // ADD_FAILURE does not end the test, so a caller that cannot go on must look at the returned
  // false.
  ADD_FAILURE() << "timed out waiting for " << what << "; the screen:\n" << Screen();
  return false;
}

bool TmuxSession::WaitForRow(int row, const std::string& text) const {
  return WaitFor("\"" + text + "\" on row " + std::to_string(row),
                 [&] { return Row(row).find(text) != std::string::npos; });
}

bool TmuxSession::WaitForText(const std::string& text) const {
  // Screen joins the rows with line ends, so a text that wraps from one row to the next is not
  // found.
  return WaitFor("\"" + text + "\"", [&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxSession::SendKeys(std::initializer_list<std::string> keys) const {
  std::vector<std::string> args = {"send-keys", "-t", kTarget};
  args.insert(args.end(), keys.begin(), keys.end());
  const bool sent = Tmux(args).status == 0;
  EXPECT_TRUE(sent) << "tmux send-keys failed";
  return sent;
}

bool TmuxSession::SendBytes(const std::string& bytes) const {
  std::vector<std::string> args = {"send-keys", "-t", kTarget, "-H"};
  for (const char c : bytes) {
    char hex[3];
    // Without the cast a negative char would print as ffffffc3 and be cut to "ff"; with it, é goes
    // out as c3 and a9.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    args.emplace_back(hex);
  }
  const bool sent = Tmux(args).status == 0;
  EXPECT_TRUE(sent) << "tmux send-keys -H failed";
  return sent;
}

bool TmuxSession::Type(const std::string& text) const {
  // -l turns off the lookup of key names: "Enter" is typed as five letters here, while SendKeys
  // would press the key.
  const bool sent = Tmux({"send-keys", "-t", kTarget, "-l", text}).status == 0;
  EXPECT_TRUE(sent) << "tmux send-keys -l failed";
  return sent;
}

}  // namespace taviro::testing
