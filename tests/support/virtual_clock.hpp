// A clock that does not wait: it records each delay with the screen shown at that
// moment, so a test can check a message shown "for one second".
#pragma once

#include <functional>
#include <vector>

#include "platform/terminal/terminal.hpp"
#include "support/scripted_terminal.hpp"

namespace taviro::testing {

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(const ScriptedTerminal& terminal) : terminal_(terminal) {}

  void Delay(int milliseconds) override {
    if (keep_delays) delays.push_back({milliseconds, terminal_.last_presented});
    elapsed_ms += milliseconds;
    if (after_delay) after_delay(elapsed_ms);
  }
  // Time passes only in delays.
  std::chrono::steady_clock::time_point Now() override {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed_ms));
  }

  struct Delayed {
    int ms;
    ScreenCells screen;
  };
  std::vector<Delayed> delays;
  bool keep_delays = true;  // false: a benchmark's delays are not kept
  long elapsed_ms = 0;
  // When set, runs after each delay with the time now: a test can change the world
  // while the program waits (a key typed, a printer that takes bytes again).
  std::function<void(long elapsed_ms)> after_delay;

 private:
  const ScriptedTerminal& terminal_;
};

}  // namespace taviro::testing
