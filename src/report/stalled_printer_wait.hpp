// What the page print does while the printer takes no bytes, and the end of a report
// while a printer command has not ended: the screen stays shown (a resize repaints it)
// and the keyboard alive. Esc gives up (during an unattended run it stops the run); so
// does a printer that takes nothing for 30 s. A wait that gave up stays given up.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/processes/printer_device.hpp"

namespace taviro {

struct Ui;
class UnattendedRun;

class StalledPrinterWait : public PrinterWait {
 public:
  // How long a printer may take nothing before it counts as a printer error.
  static constexpr std::chrono::seconds kPatience{30};
  // How often the printer and the keyboard are looked at meanwhile.
  static constexpr int kLookEveryMs = 50;

  // The wait starts now: the printer has 30 s to take its first byte.
  StalledPrinterWait(Ui& ui, UnattendedRun* unattended);

  bool KeepWaiting(std::size_t delivered) override;
  void ShowScreen() override;

 private:
  bool GiveUpAsked();

  Ui& ui_;
  UnattendedRun* unattended_;
  std::size_t delivered_ = 0;
  bool given_up_ = false;
  std::chrono::steady_clock::time_point last_progress_;
};

}  // namespace taviro
