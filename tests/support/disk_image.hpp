// FAT disk images for the tests, made with mkfs.fat and mcopy.
#pragma once

#include <string>

namespace taviro::testing {

// Makes `image` (a FAT12 1.44 MB floppy, or an 8 MB FAT16 or 40 MB FAT32 disk) holding
// the files of `folder`. False when the tools are missing or fail.
bool MakeFatImage(const std::string& folder, const std::string& image, int fat_bits);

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
