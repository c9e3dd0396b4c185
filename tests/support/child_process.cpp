/*
 * Runs test code in a forked child under a time limit, and looks through Linux's /proc for what
 * other processes are doing. The two polling functions sleep 10 ms between looks, so a result is
 * seen soon after it happens without keeping the processor busy.
 */
#include "support/child_process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace taviro::testing {

int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid == 0) {
    const int code = body();
    std::fflush(nullptr);
    // Leaves without running the exit handlers and static destructors inherited from the parent.
    // That also skips the usual flush of stdio, hence the one just before.
    _exit(code);
  }
  for (int tries = 0; tries < 1000; ++tries) {  // 10 s
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    usleep(10000);
  }
  kill(pid, SIGKILL);
  // Collects the killed child, which would otherwise stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  return -SIGKILL;
}

namespace {

bool ProcessWith(const std::string& bytes) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(proc)) {
    // A process may end while it is read: plain reads, which then just fail.
    const int fd = open((std::string("/proc/") + entry->d_name + "/cmdline").c_str(), O_RDONLY);
    if (fd < 0) continue;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    // The length is passed because the arguments are separated by NUL bytes, where a plain C
    // string would end.
    if (got > 0 &&
        std::string(buffer, static_cast<std::size_t>(got)).find(bytes) != std::string::npos) {
      found = true;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace

bool NoProcessSoon(const std::string& command_line_bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessWith(command_line_bytes)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(10000);
  }
  return true;
}

bool HoldsFileIn(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    // A descriptor closed since the listing gives an error and is passed over.
    if (!error && target.starts_with(folder)) return true;
  }
  return false;
}

}  // namespace taviro::testing
