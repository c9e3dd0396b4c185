#include "shell/automatic_run_state.hpp"

#include "textui/ui.hpp"

namespace taviro {

namespace {

// The run shows its printed pages, but not faster than a terminal can follow.
constexpr auto kShowInterval = std::chrono::milliseconds(30);

}  // namespace

bool AutomaticRunState::StopRequested(Ui& ui) {
  if (!running) return false;
  while (!stop_requested && ui.KeyPressed()) {
    if (ui.ReadKeyCode() == key::kEsc) stop_requested = true;
  }
  return stop_requested;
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
