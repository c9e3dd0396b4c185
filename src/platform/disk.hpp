// The disks the course's files are read from: a folder (a copy of a floppy, a mounted
// floppy or USB drive), or a FAT12 or FAT16 disk image or block device, read through
// mtools and never written. File names match whatever the case of their letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace taviro {

class Disk {
 public:
  virtual ~Disk() = default;
  // The disk as the user named it (UTF-8).
  virtual const std::string& name() const = 0;
  // Looks at the disk afresh (a floppy may have been changed): the French reason when it
  // cannot be read now.
  virtual std::optional<std::string> Open() = 0;
  // The first `limit` bytes of the file of that name (upper case, as the course writes
  // it), whatever the case of the name on the disk; none when it is missing or is not a
  // regular file that can be read.
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name,
                                                            std::size_t limit) = 0;
  // True when the disk, as Open found it, has a file of that name whatever its case:
  // tells a file that cannot be read from one that is not there.
  virtual bool Holds(const std::string& name) const = 0;
};

// A folder: `prefix` is its path with a trailing slash ("./" for the current directory).
class FolderDisk : public Disk {
 public:
  FolderDisk(std::string prefix, std::string shown_name);
  const std::string& name() const override { return name_; }
  std::optional<std::string> Open() override;
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name,
                                                    std::size_t limit) override;
  bool Holds(const std::string& name) const override;

 private:
  std::string prefix_;
  std::string name_;
  std::vector<std::string> entries_;  // the folder's names, as Open found them
};

// A FAT image or block device, read with mtools' mdir and mtype.
class ImageDisk : public Disk {
 public:
  explicit ImageDisk(std::string path);
  const std::string& name() const override { return path_; }
  std::optional<std::string> Open() override;
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name,
                                                    std::size_t limit) override;
  bool Holds(const std::string& name) const override;

 private:
  std::string path_;
  std::vector<std::string> entries_;  // the root directory's names
};

// The name among `entries` that is `name` whatever its case, the exact one first.
std::optional<std::string> MatchName(const std::vector<std::string>& entries,
                                     const std::string& name);

// True when the bytes open with the boot sector of a FAT12 or FAT16 file system.
bool LooksLikeFat1216(const std::vector<std::uint8_t>& boot_sector);

// The disk a command-line argument names, or the French reason it is none.
std::variant<std::unique_ptr<Disk>, std::string> DiskOfArgument(const std::string& path);

}  // namespace taviro
