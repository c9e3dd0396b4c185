// The clock of a run with no screen: no one reads a message there, so its delays pass
// at once; a pause for a printer that takes no bytes yet still waits.
#pragma once

#include "platform/terminal/real_clock.hpp"

namespace taviro {

class UnattendedClock : public RealClock {
 public:
  void Delay(int /*milliseconds*/) override {}
  void Pause(int milliseconds) override { RealClock::Delay(milliseconds); }
};

}  // namespace taviro
