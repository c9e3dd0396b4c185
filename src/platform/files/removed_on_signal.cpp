#include "platform/files/removed_on_signal.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/processes/stop_signals.hpp"

namespace taviro {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
// An export writes ten files at once; room to spare.
constexpr std::size_t kSlots = 32;

struct Slot {
  volatile sig_atomic_t used = 0;
  volatile sig_atomic_t folder = 0;
  volatile sig_atomic_t writer = 0;  // a child's pid, 0 for none
  char path[PATH_MAX] = {};
};

// A signal handler gets no argument: the names it removes and the actions it hands the
// signals back to live here, changed only while those signals are blocked.
std::array<Slot, kSlots> held_names;
std::array<struct sigaction, kEndingSignals.size()> earlier_actions;
std::array<bool, kEndingSignals.size()> handled{};
std::size_t names_held = 0;

// Removes the files of a folder, then the folder, with system calls alone (what a
// signal handler may call); a file being made meanwhile is taken on a later turn.
void RemoveFolder(const char* path) {
  for (int turn = 0; turn < 100; ++turn) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    alignas(dirent64) char buffer[4096];
    ssize_t got = 0;
    while ((got = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        const char* name = entry->d_name;
        const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
        if (!dots) ::unlinkat(fd, name, 0);
        at += entry->d_reclen;
      }
    }
    ::close(fd);
    if (::rmdir(path) == 0 || errno != ENOTEMPTY) return;
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
}

void OnEndingSignal(int sig) {
  for (const Slot& slot : held_names) {
    if (slot.used && slot.writer > 0) ::kill(static_cast<pid_t>(slot.writer), SIGKILL);
  }
  for (const Slot& slot : held_names) {
    if (!slot.used) continue;
    if (slot.folder) {
      RemoveFolder(slot.path);
    } else {
      ::unlink(slot.path);
    }
  }
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == sig && handled[i]) ::sigaction(sig, &earlier_actions[i], nullptr);
  }
  // Blocked until this handler returns, then taken by the earlier action.
  ::raise(sig);
}

// Blocks the ending signals for as long as it lives.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kEndingSignals) sigaddset(&set, sig);
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

void Install() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &earlier_actions[i]);
    // nohup and the like: an ignored signal ends nothing, so it removes nothing; nor does
    // one that asks a run to stop once its document is written.
    handled[i] =
        earlier_actions[i].sa_handler != SIG_IGN && !StopSignals::Defers(kEndingSignals[i]);
    if (handled[i]) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void Uninstall() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (handled[i]) ::sigaction(kEndingSignals[i], &earlier_actions[i], nullptr);
    handled[i] = false;
  }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path, Kind kind) {
  if (path.size() >= PATH_MAX) return;
  const SignalsBlocked blocked;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = held_names[i];
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.folder = kind == Kind::kFolder ? 1 : 0;
    slot.writer = 0;
    slot.used = 1;
    slot_ = static_cast<int>(i);
    if (names_held++ == 0) Install();
    return;
  }
}

void RemovedOnSignal::SetWriter(int pid) {
  if (slot_ < 0) return;
  const SignalsBlocked blocked;
  held_names[static_cast<std::size_t>(slot_)].writer = pid;
}

RemovedOnSignal::~RemovedOnSignal() {
  if (slot_ < 0) return;
  const SignalsBlocked blocked;
  held_names[static_cast<std::size_t>(slot_)].used = 0;
  if (--names_held == 0) Uninstall();
}

}  // namespace taviro
