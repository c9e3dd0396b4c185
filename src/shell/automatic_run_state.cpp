#include "shell/automatic_run_state.hpp"

#include "textui/ui.hpp"

namespace taviro {

namespace {

// The run shows its printed pages, but not faster than a terminal can follow.
constexpr auto kShowInterval = std::chrono::milliseconds(30);

}  // namespace

bool AutomaticRunState::StopRequested(Ui& ui) {
  if (!running) return false;
  if (stop_signals != nullptr && stop_signals->Received() != 0) stop_requested = true;
  while (!stop_requested && ui.KeyPressed()) {
    if (ui.ReadKeyCode() == key::kEsc) stop_requested = true;
  }
  return stop_requested;
}

void AutomaticRunState::PrintFailed(const std::string& cause) {
  // A page given up because the run was asked to stop is no printer fault.
  if (!stop_at_fault || stop_requested) return;
  fault = cause.empty() ? std::string("l'imprimante a refusé la page") : cause;
  stop_requested = true;
}

void AutomaticRunState::PagePrinted(Ui& ui) {
  const auto now = ui.clock.Now();
  if (last_shown && now - *last_shown < kShowInterval) {
    unshown = ui.screen.cells();
    return;
  }
  last_shown = now;
  unshown.reset();
  ui.Present();
}

void AutomaticRunState::ShowLastPage(Ui& ui) {
  if (unshown) ui.terminal.Present(*unshown);
  unshown.reset();
}

}  // namespace taviro
