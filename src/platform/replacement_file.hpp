// A file written under a temporary name in its target's folder and renamed over the
// target only once it is whole: whoever reads the target sees the old file or the new
// one, never half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taviro {

class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target);
  // Removes the temporary file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file, empty: the French reason when it cannot be.
  std::optional<std::string> Create();
  // Where to write, for a writer that opens the file by its name.
  const std::string& temporary_path() const { return temporary_; }
  // Appends to the temporary file.
  std::optional<std::string> Write(std::string_view bytes);
  // Flushes the temporary file to the disk and renames it over the target.
  std::optional<std::string> Commit();

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// The French reason of a failed write or rename, from errno.
std::string WriteFailureReason(int error);

}  // namespace taviro
