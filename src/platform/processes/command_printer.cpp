#include "platform/processes/command_printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/processes/nonblocking_write.hpp"

extern char** environ;

namespace taviro {

namespace {

// How long each look at a running command waits for it to end.
constexpr int kLookMs = 50;

}  // namespace

CommandPrinter::CommandPrinter(std::string command, PrinterSignals signals)
    : command_(std::move(command)), signals_(signals) {}

CommandPrinter::~CommandPrinter() {
  if (pid_ >= 0) {
    CloseInput();
    if (!EndsWithin(kGraceMs)) Stop();
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (pid_fd_ >= 0) ::close(pid_fd_);
}

std::string CommandPrinter::Named() const {
  return "la commande « " + command_ + " »";
}

bool CommandPrinter::Start() {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string shell = "/bin/sh";
  std::string dash_c = "-c";
  std::string line = command_;
  char* argv[] = {shell.data(), dash_c.data(), line.data(), nullptr};
  // The command gets the signals' default actions, whatever this process ignores, and
  // a process group of its own (its number is the shell's).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetDefaultPrinterSignals(attributes);
  short flags = 0;
  posix_spawnattr_getflags(&attributes, &flags);
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned = ::posix_spawn(&pid_, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    pid_ = -1;
    error_text_ = Named() + " n'a pas pu être lancée";
    return false;
  }
  fd_ = pipe_fds[1];
  const int pipe_flags = ::fcntl(fd_, F_GETFL);
  if (pipe_flags >= 0) ::fcntl(fd_, F_SETFL, pipe_flags | O_NONBLOCK);
  pid_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  return true;
}

std::size_t CommandPrinter::Write(std::string_view bytes, PrinterWait& wait) {
  if (fd_ < 0 && !Start()) {
    error_ = true;
    return 0;
  }
  const WriteOutcome outcome = WriteWithoutBlocking(fd_, bytes, wait, signals_);
  if (!outcome.complete) {
    error_text_ = Named() + " : " + outcome.reason;
    error_ = true;
  }
  return outcome.delivered;
}

bool CommandPrinter::TakeError() {
  return std::exchange(error_, false);
}

void CommandPrinter::CloseInput() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool CommandPrinter::EndsWithin(int ms) const {
  const auto ended = [this] {
    siginfo_t info{};
    // WNOWAIT: the command stays a zombie, so that its group's number is not reused
    // before the group is ended.
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  };
  if (ended()) return true;
  if (pid_fd_ >= 0) {
    // The process's descriptor becomes readable when it ends.
    pollfd look{pid_fd_, POLLIN, 0};
    while (::poll(&look, 1, ms) < 0 && errno == EINTR) {
    }
    return ended();
  }
  for (int waited = 0; waited < ms; waited += 10) {
    ::poll(nullptr, 0, 10);
    if (ended()) return true;
  }
  return false;
}

void CommandPrinter::Stop() {
  ::kill(-pid_, SIGTERM);
  EndsWithin(kGraceMs);
  // Whatever the command started goes too; the group stays reserved while the shell
  // is not reaped.
  ::kill(-pid_, SIGKILL);
}

std::string CommandPrinter::Finish(PrinterWait& wait) {
  if (pid_ < 0) return {};
  CloseInput();
  bool stopped = false;
  while (!EndsWithin(kLookMs)) {
    // A command that takes nothing more is like a printer that takes no bytes.
    if (!wait.KeepWaiting(0)) {
      Stop();
      stopped = true;
      break;
    }
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (pid_fd_ >= 0) ::close(pid_fd_);
  pid_fd_ = -1;
  if (stopped) return Named() + " ne s'est pas terminée : elle a été arrêtée";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) {
    return Named() + " s'est terminée avec le code " + std::to_string(WEXITSTATUS(status));
  }
  return Named() + " a été arrêtée par le signal " + std::to_string(WTERMSIG(status));
}

}  // namespace taviro
