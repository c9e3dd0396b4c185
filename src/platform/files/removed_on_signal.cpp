#include "platform/files/removed_on_signal.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/processes/stop_signals.hpp"

namespace taviro {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
// An export writes ten files at once; room to spare.
constexpr std::size_t kSlots = 32;

struct Slot {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};

// A signal handler gets no argument: the names it removes and the actions it hands the
// signals back to live here, changed only while those signals are blocked.
std::array<Slot, kSlots> held_names;
std::array<struct sigaction, kEndingSignals.size()> earlier_actions;
std::array<bool, kEndingSignals.size()> handled{};
std::size_t names_held = 0;

void OnEndingSignal(int sig) {
  for (const Slot& slot : held_names) {
    if (slot.used) ::unlink(slot.path);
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

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  const SignalsBlocked blocked;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = held_names[i];
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
    slot_ = static_cast<int>(i);
    if (names_held++ == 0) Install();
    return;
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  if (slot_ < 0) return;
  const SignalsBlocked blocked;
  held_names[static_cast<std::size_t>(slot_)].used = 0;
  if (--names_held == 0) Uninstall();
}

}  // namespace taviro
