/*
 * Pipes a report's bytes into a shell command, with one process for each run. Write launches the
 * command when no pipe is open, and Finish closes the pipe, reaps the process and resets both
 * handles to -1, so that the next Write launches it again. Write failures are kept in a flag and a
 * text; how the command ended is told by Finish's return value alone.
 */
#include "platform/command_printer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/nonblocking_write.hpp"

extern char** environ;

namespace taviro {

CommandPrinter::CommandPrinter(std::string command, PrinterSignals signals)
    : command_(std::move(command)), signals_(signals) {}

CommandPrinter::~CommandPrinter() {
  // Without this a printer destroyed in the middle of a report would leave an open pipe and an
  // unreaped child. After an earlier Finish it does nothing, as pid_ is negative.
  Finish();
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
  // The command gets the signals' default actions, whatever this process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetDefaultPrinterSignals(attributes);
  const int spawned = ::posix_spawn(&pid_, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    // posix_spawn may leave the pid unspecified when it fails; Finish takes a negative one to mean
    // that there is no child to wait for.
    pid_ = -1;
    error_text_ = "la commande « " + command_ + " » n'a pas pu être lancée";
    return false;
  }
  fd_ = pipe_fds[1];
  // Only this end becomes non-blocking: the two ends of a pipe have separate status flags, so the
  // command still reads its standard input in the ordinary blocking way.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  return true;
}

std::size_t CommandPrinter::Write(std::string_view bytes, PrinterWait& wait) {
  if (fd_ < 0 && !Start()) {
    error_ = true;
    return 0;
  }
  const WriteOutcome outcome = WriteWithoutBlocking(fd_, bytes, wait, signals_);
  if (!outcome.complete) {
    error_text_ = "la commande « " + command_ + " » : " + outcome.reason;
    error_ = true;
  }
  return outcome.delivered;
}

bool CommandPrinter::TakeError() {
  // Reading the error clears it, so each failure is reported once; the text stays.
  return std::exchange(error_, false);
}

std::string CommandPrinter::Finish() {
  if (pid_ < 0) return {};
  // The close comes before the wait: a command that reads to the end of its input would otherwise
  // never finish, and waitpid would hang.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) {
    return "la commande « " + command_ + " » s'est terminée avec le code " +
           std::to_string(WEXITSTATUS(status));
  }
  return "la commande « " + command_ + " » a été arrêtée par le signal " +
         std::to_string(WTERMSIG(status));
}

}  // namespace taviro
