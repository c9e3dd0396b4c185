// A file written in full before it replaces its target: whoever reads the target sees
// the old file or the new one, never half of one, and the temporary file is never seen
// under the target's name. Where the file system allows it the temporary file has no
// name at all until it is whole (O_TMPFILE); elsewhere it has a hidden name beside the
// target, removed if the program fails or is ended by SIGINT, SIGTERM or SIGHUP. A
// target that is a link is followed: the file it names is replaced in its own folder and
// the link stays. The new file keeps the mode, owner and group of the file it replaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/output_target.hpp"
#include "platform/files/removed_on_signal.hpp"

namespace taviro {

// Why the target cannot be replaced, in French, or none: it exists and is not a regular
// file (a folder, a device, a FIFO, a socket), the user may not write it (as a shell's
// redirection would refuse it), its owner or group could not be kept, or a new file
// cannot be made in its folder. Links are followed.
std::optional<std::string> ReplacementRefusal(const std::string& target);

class ReplacementFile {
 public:
  // How the temporary file is made: without a name where the file system has O_TMPFILE,
  // or (to try that path where it has) under its hidden name from the start.
  enum class Temporary { kAnonymous, kNamed };

  explicit ReplacementFile(std::string target, Temporary temporary = Temporary::kAnonymous);
  // Removes the temporary file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Checks the target (ReplacementRefusal) and creates the temporary file, empty, in the
  // folder of the file the target names: the French reason when it cannot be.
  std::optional<std::string> Create();
  // The open temporary file.
  int fd() const { return fd_; }
  // The name by which a writer that opens files by name (libxlsxwriter) reaches the
  // temporary file.
  const std::string& writer_path() const { return writer_path_; }
  // The folder the temporary file is made in, the target's (links followed): where a
  // writer that needs room of its own while it writes (libxlsxwriter) may take it.
  std::string folder() const { return FolderOrDot(resolved_); }
  // Appends to the temporary file.
  std::optional<std::string> Write(std::string_view bytes);
  // Flushes the temporary file to the disk and gives it its hidden name beside the
  // target: only the rename is left to do.
  std::optional<std::string> Seal();
  // Seals the file if needed, checks the target again and renames the file over it.
  std::optional<std::string> Commit();

  const std::string& target() const { return target_; }
  // The name the temporary file has in the target's folder; empty while it has none.
  const std::string& temporary_name() const { return temporary_; }

 private:
  std::optional<std::string> CreateNamed();
  std::optional<std::string> KeepOwnerAndMode();
  std::optional<std::string> Rename();
  friend std::optional<std::string> CommitTogether(const std::vector<ReplacementFile*>& files);

  std::string target_;
  Temporary kind_;
  std::string resolved_;     // the file the target names, links followed
  std::string temporary_;    // the hidden name, once it has one
  std::string writer_path_;  // /proc/self/fd/N, or the hidden name
  std::optional<RemovedOnSignal> removed_on_signal_;
  int fd_ = -1;
  bool sealed_ = false;
  bool committed_ = false;
};

// Commits the files as one set: each is sealed and every target checked again before
// the first is renamed, so that a failure found then replaces none. A rename that still
// fails says which targets were replaced already.
std::optional<std::string> CommitTogether(const std::vector<ReplacementFile*>& files);

// The French reason of a failed write or rename, from errno.
std::string WriteFailureReason(int error);

}  // namespace taviro
