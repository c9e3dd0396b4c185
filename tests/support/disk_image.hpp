// FAT disk images for the tests, made with mkfs.fat and mtools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace taviro::testing {

// Makes `image` (a FAT12 1.44 MB floppy, or an 8 MB FAT16 or 40 MB FAT32 disk) holding
// the files of `folder`, with mkfs.fat's options added (such as "-r" "4096" for a root
// directory of 4096 entries). False when the tools are missing or fail.
bool MakeFatImage(const std::string& folder, const std::string& image, int fat_bits,
                  const std::vector<std::string>& mkfs_options = {});

// Runs an mtools command on an image (mattrib, mmd, mcopy ...) with no configuration of
// the user's; true when it succeeds.
bool RunMtools(const std::vector<std::string>& args);

// Renames the root directory entry of short name `from` (11 characters as the directory
// holds them, "XLEV01  DAT") to `to` in place, with the case bits of `case_flags` (8:
// base name in lower case, 16: extension in lower case): gives an image two entries
// mtools would never write. False when the entry is not there.
bool RenameDirectoryEntry(const std::string& image, std::string_view from, std::string_view to,
                          std::uint8_t case_flags);

// A block device over an image file (a loop device, with losetup), detached when it
// goes; none where the system does not allow it (not root, no loop devices).
class LoopDevice {
 public:
  explicit LoopDevice(const std::string& image);
  ~LoopDevice();
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  // The device (/dev/loopN), empty when none could be set up.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace taviro::testing
