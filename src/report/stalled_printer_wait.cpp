#include "report/stalled_printer_wait.hpp"

#include "report/pager.hpp"
#include "textui/ui.hpp"

namespace taviro {

StalledPrinterWait::StalledPrinterWait(Ui& ui, UnattendedRun* unattended)
    : ui_(ui), unattended_(unattended), last_progress_(ui.clock.Now()) {}

bool StalledPrinterWait::GiveUpAsked() {
  if (unattended_ != nullptr) return unattended_->StopRequested(ui_);
  // The keys typed meanwhile are read; only Esc means something here.
  bool esc = false;
  while (ui_.KeyPressed()) {
    if (ui_.ReadKeyCode() == key::kEsc) esc = true;
  }
  return esc;
}

bool StalledPrinterWait::KeepWaiting(std::size_t delivered) {
  const auto now = ui_.clock.Now();
  // The printer's patience counts from the last byte it took.
  if (delivered != delivered_) {
    delivered_ = delivered;
    last_progress_ = now;
  }
  if (given_up_ || GiveUpAsked() || now - last_progress_ >= kPatience) {
    given_up_ = true;
    return false;
  }
  ui_.Pause(kLookEveryMs);  // shows the screen, which follows a resize
  return true;
}

void StalledPrinterWait::ShowScreen() {
  // The place where long work shows what was drawn: once before it starts.
  ui_.Present();
}

}  // namespace taviro
