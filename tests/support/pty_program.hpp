// A program in a pseudo-terminal of our own: what it writes to its terminal comes back
// byte for byte, keys go in as a terminal sends them, and the terminal can change size.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace taviro::testing {

struct PtyOptions {
  std::vector<std::string> argv;  // run as it stands (no shell); argv[0] a path
  std::string dir;                // its working directory
  // NAME=VALUE added to the environment, after TERM, LANG, LC_*, NO_COLOR, ESCDELAY and
  // TMUX were taken out of ours.
  std::vector<std::string> env;
  int rows = 25;
  int cols = 80;
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options);
  // Kills the program if it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The moment just before the program was forked: its own start, after what the caller
  // made ready for it.
  std::chrono::steady_clock::time_point forked() const { return forked_; }

  void Send(std::string_view bytes);
  // What one read of the terminal gave within wait_ms, empty when nothing came (or the
  // program has ended and closed its terminal).
  std::string Read(int wait_ms);
  // The new size; the program gets SIGWINCH.
  void Resize(int rows, int cols);
  // Waits up to wait_ms for the program to end; its status as waitpid gives it, -1 while
  // it runs.
  int Wait(int wait_ms);

 private:
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point forked_;
  int master_ = -1;
  int status_ = -1;
};

}  // namespace taviro::testing
