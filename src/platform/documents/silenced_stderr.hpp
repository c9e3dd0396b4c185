// Standard error sent to /dev/null while the object lives, for a library that prints
// its own English diagnostics there: the program says what failed in one French line.
#pragma once

namespace taviro {

class SilencedStderr {
 public:
  SilencedStderr();
  ~SilencedStderr();
  SilencedStderr(const SilencedStderr&) = delete;
  SilencedStderr& operator=(const SilencedStderr&) = delete;

 private:
  int saved_ = -1;  // standard error as it was
};

}  // namespace taviro
