// The automatic run's own state, and what the pager asks of it while it runs.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/processes/stop_signals.hpp"
#include "report/pager.hpp"

namespace taviro {

class AutomaticRunState : public UnattendedRun {
 public:
  bool running = false;
  // Esc typed during the run: the pages still to come are not printed and the run ends
  // after the current page.
  bool stop_requested = false;
  // When the run last showed a printed page (it shows one at most every 30 ms).
  std::optional<std::chrono::steady_clock::time_point> last_shown;
  // The page printed last, when the cap kept it from the screen.
  std::optional<ScreenCells> unshown;
  // A run with no screen: it stops at the first printer fault (kept here) instead of
  // trying the page again, and at SIGINT or SIGTERM.
  bool stop_at_fault = false;
  std::string fault;
  const StopSignals* stop_signals = nullptr;

  // Reads the keys typed ahead and remembers an Esc among them, or a stop signal.
  bool StopRequested(Ui& ui) override;
  void PrintFailed(const std::string& cause) override;
  // Shows the page just printed, unless one was shown less than 30 ms ago.
  void PagePrinted(Ui& ui) override;
  // At the end of the run: the last page printed, if the cap kept it from the screen.
  void ShowLastPage(Ui& ui);
};

}  // namespace taviro
