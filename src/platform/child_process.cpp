/*
 * Spawns a program, gathers what it writes to standard output through a pipe, then reaps it. The
 * pipe is drained to its end before the wait, since a child blocked on a full pipe would never
 * exit. The result keeps its default, not started, on each return before the spawn has succeeded.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/printer_signals.hpp"

extern char** environ;

namespace taviro {

namespace {

// Closes a descriptor once, when its owner goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extra_env, std::size_t max_output) {
  ChildResult result;
  if (argv.empty()) return result;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  Descriptor read_end{pipe_fds[0]};
  Descriptor write_end{pipe_fds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> env;
  // Pointers are taken only once the strings are all in place: a later insertion could reallocate
  // the vector and leave them dangling.
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_ptrs;
  for (std::string& a : args) arg_ptrs.push_back(a.data());
  arg_ptrs.push_back(nullptr);

  pid_t pid = 0;
  // The printer signals may be ignored for the whole run: not in the child.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetDefaultPrinterSignals(attributes);
  const int spawned =
      ::posix_spawnp(&pid, arg_ptrs[0], &actions, &attributes, arg_ptrs.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  ::close(write_end.fd);
  // The parent's write end must be closed before reading, or read would never report end of file.
  // The -1 keeps the destructor from closing the same number twice.
  write_end.fd = -1;

  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(read_end.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // With max_output 5000, a first read of 4096 bytes leaves room for 904; once the output is
    // full, room is 0 and reading goes on without storing.
    const std::size_t room = max_output - std::min(max_output, result.output.size());
    const std::size_t kept = std::min(room, static_cast<std::size_t>(got));
    result.output.insert(result.output.end(), buffer, buffer + kept);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.started = true;
  // An exit with code 3 gives 3, an end by signal 9 gives 137.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace taviro
