#include "platform/terminal/real_clock.hpp"

#include <chrono>
#include <thread>

namespace taviro {

void RealClock::Delay(int milliseconds) {
  // sleep_for resumes after a signal until the whole delay has passed.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::chrono::steady_clock::time_point RealClock::Now() {
  return std::chrono::steady_clock::now();
}

}  // namespace taviro
