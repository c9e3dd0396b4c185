/*
 * Runs a program behind a pseudo-terminal and keeps the master end for writing keys, reading
 * output and changing the size. The constructor forks, and Wait reaps the child and keeps its
 * status, which later calls and the destructor rely on. A directory or program that cannot be used
 * shows only as exit status 126 or 127, since the fork itself has succeeded by then.
 */
#include "support/pty_program.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace taviro::testing {

namespace {

// Names match as prefixes: "LC_" takes out LC_ALL and LC_CTYPE, and "TMUX" also TMUX_PANE, while
// the equals sign in "TERM=" leaves TERMINFO in place.
bool TakenOut(const std::string& entry) {
  for (const char* name : {"TERM=", "LANG=", "LC_", "NO_COLOR=", "ESCDELAY=", "TMUX"}) {
    if (entry.rfind(name, 0) == 0) return true;
  }
  return false;
}

}  // namespace

PtyProgram::PtyProgram(const PtyOptions& options) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!TakenOut(*e)) env_strings.emplace_back(*e);
  }
  env_strings.insert(env_strings.end(), options.env.begin(), options.env.end());
  std::vector<char*> env;
  // These pointers lead into env_strings, which must not grow from here on, or its strings could
  // move.
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> args = options.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // With no program pid_ stays -1, so started() is false and Wait returns at once.
  if (args.empty()) return;

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  forked_ = std::chrono::steady_clock::now();
  const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) return;
  if (pid == 0) {
    if (::chdir(options.dir.c_str()) != 0) _exit(126);
    // The default dispositions, whatever the test runner set.
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP})
      signal(sig, SIG_DFL);
    ::execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  pid_ = pid;
}

PtyProgram::~PtyProgram() {
  // A child already reaped has a kept status, so its number, which the system may have given to
  // another process, is not signalled.
  if (pid_ > 0 && Wait(0) == -1) {
    ::kill(pid_, SIGKILL);
    Wait(5000);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A failed write drops the remaining bytes without a report.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string PtyProgram::Read(int wait_ms) {
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, wait_ms) <= 0) return {};
  char buffer[65536];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) return {};
  return {buffer, static_cast<std::size_t>(got)};
}

void PtyProgram::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

int PtyProgram::Wait(int wait_ms) {
  // A child can be reaped only once, so later calls answer from the kept status.
  if (pid_ <= 0 || status_ != -1) return status_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) return status_ = status;
    if (done < 0 && errno != EINTR) return -1;
    // Checked after waitpid, so a wait of 0 still looks once.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace taviro::testing
