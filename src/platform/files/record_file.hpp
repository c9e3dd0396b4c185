// Read-only access to the program's data files: the course's files of 128-byte records
// and the printer settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace taviro {

inline constexpr int kRecordSize = 128;

// Reads at most max_records records from the start of a regular file. Opens read-only
// and without blocking; anything that is not a regular file, or cannot be opened or
// read, gives nothing. So does a file of the kernel's pseudo file systems (proc, sysfs)
// and one whose reads give more bytes than its size says. The bytes may end in the
// middle of a record (a short file).
std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& path, int max_records);
// The same for at most `limit` bytes.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit);

// True when the path names a regular file that can be opened for reading, away from
// proc and sysfs.
bool IsReadableFile(const std::string& path);

// A folder whose files are read by name, as ReadFileStart reads them. It is opened once
// (it may be searched and not listed) and its file system looked at once: a file of it
// is looked at again only when it lies on another file system (a link or a mount leading
// elsewhere), so that reading a disk's files costs no more system calls than opening,
// reading and closing each.
class DataFolder {
 public:
  DataFolder() = default;
  // Opens the folder; not open() when it cannot be (error() says why).
  explicit DataFolder(const std::string& path);
  ~DataFolder();
  DataFolder(DataFolder&& other) noexcept;
  DataFolder& operator=(DataFolder&& other) noexcept;
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  bool open() const { return fd_ >= 0; }
  int error() const { return error_; }
  // The names the folder holds (with "." and ".."), and whether each is a folder, links
  // followed; none when it cannot be listed (error() says why).
  struct Name {
    std::string name;
    bool is_folder;
  };
  std::optional<std::vector<Name>> List();
  // The first `limit` bytes of its file of that name, as ReadFileStart gives them.
  std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& name,
                                                         std::size_t limit) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  int list_error_ = 0;        // why it cannot be listed, where it may only be searched
  std::uint64_t device_ = 0;  // the folder's file system
  bool pseudo_ = false;       // it is proc or sysfs
};

}  // namespace taviro
