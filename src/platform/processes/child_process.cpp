#include "platform/processes/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>
#include <variant>

#include "platform/processes/printer_signals.hpp"

extern char** environ;

namespace taviro {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a child told to end (SIGTERM) may take before it is killed, and how long a
// killed one may take to go: one that hangs in the kernel (a drive that never answers)
// is left behind rather than waited for.
constexpr milliseconds kTermGrace{300};
constexpr milliseconds kKillGrace{2000};
// A child that ends goes within a fraction of a millisecond: it is looked for at once,
// then less and less often.
constexpr std::chrono::microseconds kFirstReapStep{50};
constexpr std::chrono::microseconds kLongestReapStep{5000};

// Closes a descriptor once, when its owner goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

int StatusOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The child's status once it has gone within `patience`, or none.
std::optional<int> ReapWithin(pid_t pid, milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  auto step = kFirstReapStep;
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return StatusOf(status);
    if (got < 0 && errno != EINTR) return -1;
    const auto now = Clock::now();
    if (now >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
    step = std::min(step * 2, kLongestReapStep);
  }
}

// SIGTERM, then SIGKILL for a child that does not go (mtools goes on after SIGTERM
// while it waits in open()).
int EndChild(pid_t pid) {
  ::kill(pid, SIGTERM);
  if (const auto status = ReapWithin(pid, kTermGrace)) return *status;
  ::kill(pid, SIGKILL);
  return ReapWithin(pid, kKillGrace).value_or(128 + SIGKILL);
}

// Where the read waits with nothing to watch, it blocks; otherwise it looks at the
// clock and asks the watcher every interval.
struct Watch {
  const ChildRequest& request;
  Clock::time_point start = Clock::now();
  Clock::time_point last_asked = start;

  bool Watched() const { return request.time_limit.count() > 0 || request.keep_running; }

  int PollTimeout() const {
    if (!Watched()) return -1;
    auto wait = kChildWatchInterval;
    if (request.time_limit.count() > 0) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(start + request.time_limit - Clock::now());
      wait = std::clamp(left, milliseconds(0), wait);
    }
    return static_cast<int>(wait.count());
  }

  // The reason to end the child now, if any.
  std::optional<ChildEnd> Verdict() {
    const auto now = Clock::now();
    if (request.time_limit.count() > 0 && now - start >= request.time_limit) {
      return ChildEnd::kTimedOut;
    }
    if (request.keep_running && now - last_asked >= kChildWatchInterval) {
      last_asked = now;
      if (!request.keep_running()) return ChildEnd::kStopped;
    }
    return std::nullopt;
  }
};

// Reads what is there; false at the end of the output.
bool ReadAvailable(int fd, const ChildRequest& request, std::vector<std::uint8_t>& output) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (got == 0) return false;
    const std::size_t room = request.max_output - std::min(request.max_output, output.size());
    const std::size_t kept = std::min(room, static_cast<std::size_t>(got));
    output.insert(output.end(), buffer, buffer + kept);
    if (request.end_at_max_output && output.size() >= request.max_output) return true;
  }
}

// The child's environment: the one given, or the program's own, and the variables added.
std::vector<std::string> EnvironmentOf(const ChildRequest& request) {
  std::vector<std::string> env;
  if (request.environment) {
    env = *request.environment;
  } else {
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  }
  env.insert(env.end(), request.extra_env.begin(), request.extra_env.end());
  return env;
}

// The strings as the exec functions take them, ended by a null pointer.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the child with its standard output on `output_fd`, its standard input and error
// on /dev/null, and the descriptors it is handed; its pid, or none.
std::optional<pid_t> Spawn(const ChildRequest& request, int output_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A descriptor given under its own number would keep its close-on-exec flag through
  // dup2: it goes through a copy.
  std::vector<int> copies;
  for (const InheritedDescriptor& d : request.descriptors) {
    int from = d.ours;
    if (from == d.theirs) {
      from = ::fcntl(from, F_DUPFD_CLOEXEC, 10);
      copies.push_back(from);
    }
    posix_spawn_file_actions_adddup2(&actions, from, d.theirs);
  }
  std::vector<std::string> env_strings = EnvironmentOf(request);
  std::vector<char*> env = Pointers(env_strings);
  std::vector<std::string> args = request.argv;
  std::vector<char*> arg_ptrs = Pointers(args);

  pid_t pid = 0;
  // The printer signals may be ignored for the whole run: not in the child.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetDefaultPrinterSignals(attributes);
  const bool searched = args[0].find('/') == std::string::npos;
  const int spawned =
      searched
          ? ::posix_spawnp(&pid, arg_ptrs[0], &actions, &attributes, arg_ptrs.data(), env.data())
          : ::posix_spawn(&pid, arg_ptrs[0], &actions, &attributes, arg_ptrs.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  for (const int copy : copies) {
    if (copy >= 0) ::close(copy);
  }
  if (spawned != 0) return std::nullopt;
  return pid;
}

// Reads the child's output until it ends, or until the child must be ended: why, then.
std::optional<ChildEnd> ReadOutput(int fd, const ChildRequest& request, Watch& watch,
                                   std::vector<std::uint8_t>& output) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::optional<ChildEnd> cut;
  bool open = true;
  while (open && !cut) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, watch.PollTimeout());
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) open = ReadAvailable(fd, request, output);
    if (request.end_at_max_output && output.size() >= request.max_output) {
      cut = ChildEnd::kOutputFull;
    }
    if (!cut) cut = watch.Verdict();
  }
  return cut;
}

// A child whose output has ended, still watched: its status once it exits, or why it
// must be ended.
std::variant<int, ChildEnd> AwaitExit(pid_t pid, Watch& watch) {
  for (;;) {
    if (!watch.Watched()) {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return StatusOf(status);
    }
    if (const auto status = ReapWithin(pid, milliseconds(watch.PollTimeout()))) return *status;
    if (const auto cut = watch.Verdict()) return *cut;
  }
}

}  // namespace

ChildResult RunChild(const ChildRequest& request) {
  ChildResult result;
  if (request.argv.empty()) return result;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  Descriptor read_end{pipe_fds[0]};
  Descriptor write_end{pipe_fds[1]};
  const std::optional<pid_t> pid = Spawn(request, write_end.fd);
  if (!pid) return result;
  write_end.Close();
  result.started = true;
  if (request.started) request.started(*pid);
  // Whatever way the run ends, the pid is told gone once the child is reaped.
  struct Ended {
    const ChildRequest& request;
    ~Ended() {
      if (request.started) request.started(0);
    }
  } ended_note{request};

  Watch watch{request};
  std::optional<ChildEnd> cut = ReadOutput(read_end.fd, request, watch, result.output);
  if (!cut) {
    const std::variant<int, ChildEnd> ended = AwaitExit(*pid, watch);
    if (const int* status = std::get_if<int>(&ended)) {
      result.exit_status = *status;
      result.end = ChildEnd::kExited;
      return result;
    }
    cut = std::get<ChildEnd>(ended);
  }
  // A child still writing gets EPIPE (or SIGPIPE) at once.
  read_end.Close();
  result.exit_status = EndChild(*pid);
  result.end = *cut;
  return result;
}

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extra_env, std::size_t max_output) {
  ChildRequest request;
  request.argv = argv;
  request.extra_env = extra_env;
  request.max_output = max_output;
  return RunChild(request);
}

std::optional<std::string> FindInPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";  // an empty entry is the current directory
    if (dir[0] != '/') {
      char cwd[PATH_MAX];
      if (::getcwd(cwd, sizeof cwd) != nullptr) dir = std::string(cwd) + "/" + dir;
    }
    // The name is kept as it is, not resolved: mdir is a link to mtools, which reads
    // its own name to know what to do.
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    if (candidate[0] == '/' && ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == dirs.size()) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace taviro
