// FAT disk images for the tests, made with mkfs.fat and mcopy.
#pragma once

#include <string>

namespace taviro::testing {

// Makes `image` (a FAT12 1.44 MB floppy, or an 8 MB FAT16 or 40 MB FAT32 disk) holding
// the files of `folder`. False when the tools are missing or fail.
bool MakeFatImage(const std::string& folder, const std::string& image, int fat_bits);

}  // namespace taviro::testing
