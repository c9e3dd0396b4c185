#include "platform/processes/stop_signals.hpp"

#include <signal.h>

#include <array>

namespace taviro {

namespace {

constexpr std::array<int, 2> kStopSignals = {SIGINT, SIGTERM};

// A handler gets no argument: what it sets, and the actions it replaced, live here.
volatile sig_atomic_t received = 0;
std::array<struct sigaction, kStopSignals.size()> earlier_actions;
std::array<bool, kStopSignals.size()> caught{};

void OnStopSignal(int sig) {
  if (received == 0) received = sig;
}

}  // namespace

StopSignals::StopSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // A system call under way goes on: the run looks at the flag between pages.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], nullptr, &earlier_actions[i]);
    // nohup and the like: an ignored signal stays ignored.
    caught[i] = earlier_actions[i].sa_handler != SIG_IGN;
    if (caught[i]) ::sigaction(kStopSignals[i], &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (caught[i]) ::sigaction(kStopSignals[i], &earlier_actions[i], nullptr);
    caught[i] = false;
  }
}

int StopSignals::Received() const {
  return received;
}

bool StopSignals::Defers(int signal_number) {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (kStopSignals[i] == signal_number) return caught[i];
  }
  return false;
}

}  // namespace taviro
