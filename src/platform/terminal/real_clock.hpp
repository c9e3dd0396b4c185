// The clock of the running program: delays really wait.
#pragma once

#include "platform/terminal/terminal.hpp"

namespace taviro {

class RealClock : public Clock {
 public:
  void Delay(int milliseconds) override;
  std::chrono::steady_clock::time_point Now() override;
};

}  // namespace taviro
