// Runs a program with an argument vector (never through a shell) and takes its
// standard output.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace taviro {

// How a run ended.
enum class ChildEnd {
  kNotStarted,  // the program could not be run (missing)
  kExited,      // it ended by itself (or by a signal from elsewhere)
  kOutputFull,  // it gave max_output bytes and end_at_max_output was asked: ended there
  kTimedOut,    // it ran past its time limit: ended
  kStopped,     // keep_running said no: ended
};

struct ChildResult {
  bool started = false;              // false: the program could not be run (missing)
  int exit_status = -1;              // the exit status, or 128 + the signal that ended it
  std::vector<std::uint8_t> output;  // at most max_output bytes of its standard output
  ChildEnd end = ChildEnd::kNotStarted;
};

// One of our descriptors, given to the child under another number.
struct InheritedDescriptor {
  int ours;
  int theirs;
};

struct ChildRequest {
  // argv[0] is run as it is when it holds a '/', otherwise searched in PATH.
  std::vector<std::string> argv;
  // The child's whole environment ("NAME=value"); none: the program's own, with
  // extra_env added.
  std::optional<std::vector<std::string>> environment;
  std::vector<std::string> extra_env;
  std::vector<InheritedDescriptor> descriptors;
  std::size_t max_output = 0;
  // True: the child is ended once it has given max_output bytes (what comes after is
  // not wanted); false: the rest is read and dropped.
  bool end_at_max_output = false;
  // Zero: no limit.
  std::chrono::milliseconds time_limit{0};
  // Asked at least every kChildWatchInterval while the child runs; false ends it.
  std::function<bool()> keep_running;
  // Told the child's pid once it is started, and 0 once it has ended (before RunChild
  // returns).
  std::function<void(int pid)> started;
};

inline constexpr std::chrono::milliseconds kChildWatchInterval{10};

// Runs the program with its standard input empty and its standard error discarded. A
// child cut short (time limit, keep_running, output full) gets SIGTERM, then SIGKILL
// if it is still there a moment later.
ChildResult RunChild(const ChildRequest& request);

// The same with the program's environment plus `extra_env`, no limit of time, and the
// output past max_output read and dropped.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extra_env, std::size_t max_output);

// The absolute path of the program of that name in PATH (an executable regular file),
// or none.
std::optional<std::string> FindInPath(const std::string& name);

}  // namespace taviro
