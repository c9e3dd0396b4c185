// A temporary file, or folder, that the program removes if SIGINT, SIGTERM or SIGHUP ends
// it: the file of an export or a PDF written under its temporary name, or the folder an
// image's files are copied into, is never left behind.
// While a name is held, those signals first remove every held name, then get the action
// they had before (the terminal's, which gives the screen back, or the default), and end
// the program as they would have; a signal the program ignores stays ignored, and one
// that a StopSignals catches is left to it (the file is then finished, not removed).
#pragma once

#include <string>

namespace taviro {

class RemovedOnSignal {
 public:
  enum class Kind {
    kFile,
    kFolder,  // removed with the files it holds (not the folders in it)
  };
  // Holds the name from now on.
  explicit RemovedOnSignal(const std::string& path, Kind kind = Kind::kFile);
  // Lets it go: the file stays, under that name or another.
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // False when the name could not be held (too long, or too many names held at once).
  bool held() const { return slot_ >= 0; }
  // A child process that writes into the folder (0: none any more): the signal kills it
  // before it removes the folder, so that nothing is written there after.
  void SetWriter(int pid);

 private:
  int slot_ = -1;
};

}  // namespace taviro
