// The automatic run's own state, and what the pager asks of it while it runs.
#pragma once

#include <chrono>

#include "report/pager.hpp"

namespace taviro {

class AutomaticRunState : public UnattendedRun {
 public:
  bool running = false;
  // Esc typed during the run: the pages still to come are not printed and the run ends
  // after the current page.
  bool stop_requested = false;
  // When the run last showed a printed page (it shows one at most every 30 ms).
  std::chrono::steady_clock::time_point last_shown{};

  // Reads the keys typed ahead and remembers an Esc among them.
  bool StopRequested(Ui& ui) override;
  // Shows the page just printed, unless one was shown less than 30 ms ago.
  void PagePrinted(Ui& ui) override;
};

}  // namespace taviro
