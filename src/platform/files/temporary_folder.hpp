// A private folder for files the program writes for a moment for itself (an image's
// files copied out by mtools): made with mode 0700 under TMPDIR (or /tmp), and removed
// with the files it holds when it goes, or if SIGINT, SIGTERM or SIGHUP ends the program
// meanwhile.
#pragma once

#include <optional>
#include <string>

#include "platform/files/removed_on_signal.hpp"

namespace taviro {

// Where the program's own passing files go: TMPDIR when it names a folder by its absolute
// path, else /tmp; no trailing slash.
std::string TemporaryRoot();

// Whether the error is a file system's way of saying that it has no O_TMPFILE.
bool NoUnnamedFiles(int error);

// A file with no name, open to read and write, in the temporary root: nothing is left of it
// however the program ends. Where the file system has no O_TMPFILE, its name goes as soon
// as it is open. -1 and the error when it cannot be made.
int OpenUnnamedTemporaryFile(int& error);

class TemporaryFolder {
 public:
  // Makes the folder; not made() when it cannot be.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool made() const { return !path_.empty(); }
  // Its absolute path, with a trailing slash.
  const std::string& path() const { return path_; }
  // A child process that writes into it (0: none any more), ended before the folder is
  // removed on a signal.
  void SetWriter(int pid);

 private:
  std::string path_;
  std::optional<RemovedOnSignal> removed_on_signal_;
};

}  // namespace taviro
