// A temporary file that the program removes if SIGINT, SIGTERM or SIGHUP ends it: the
// file of an export or a PDF written under its temporary name is never left behind.
// While a name is held, those signals first remove every held name, then get the action
// they had before (the terminal's, which gives the screen back, or the default), and end
// the program as they would have; a signal the program ignores stays ignored, and one
// that a StopSignals catches is left to it (the file is then finished, not removed).
#pragma once

#include <string>

namespace taviro {

class RemovedOnSignal {
 public:
  // Holds the name from now on.
  explicit RemovedOnSignal(const std::string& path);
  // Lets it go: the file stays, under that name or another.
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // False when the name could not be held (too long, or too many names held at once).
  bool held() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

}  // namespace taviro
