// Fuzzes the check of a FAT12 or FAT16 boot sector and the signatures that say what
// something else seems to be.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.hpp"
#include "platform/files/disk.hpp"

// Holds the FAT check to the first 512 bytes by giving it the sector alone, then with filler after
// it, and expecting the same answer. For an accepted sector it reads the sector size and FAT count
// itself; the signature check runs whether or not the sector passed, with block_device false and
// true.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  const std::span<const std::uint8_t> bytes(data, size);
  const bool fat = LooksLikeFat1216(bytes);
  Check(!fat || size >= 512, "a boot sector is a whole sector");
  if (size >= 512) {
    // Only the first sector counts.
    std::vector<std::uint8_t> sector(data, data + 512);
    Check(LooksLikeFat1216(sector) == fat, "only the first 512 bytes are read");
    sector.resize(4096, 0xAA);
    Check(LooksLikeFat1216(sector) == fat, "bytes after the sector change nothing");
  }
  if (fat) {
    // Low byte first: 0x00 then 0x02 gives 512. These offsets are in range because an accepted
    // input has at least 512 bytes.
    const int bytes_per_sector = data[11] | data[12] << 8;
    // n & (n - 1) clears the lowest set bit: it gives 0 for 512 but 1024 for 1536.
    Check(bytes_per_sector >= 512 && bytes_per_sector <= 4096 &&
              (bytes_per_sector & (bytes_per_sector - 1)) == 0,
          "a sector of 512 to 4096 bytes, a power of two");
    Check(RootEntriesOf(bytes) > 0, "a FAT12 or FAT16 root holds entries");
    Check(data[16] == 1 || data[16] == 2, "one or two FATs");
  }
  for (const bool block_device : {false, true}) {
    const auto seems = WhatTheBytesSeem(bytes, block_device);
    Check(!seems || !seems->empty(), "a description is never empty");
    if (size > kSignatureBytes) {
      const auto head = WhatTheBytesSeem(bytes.first(kSignatureBytes), block_device);
      Check(head == seems, "only the first kSignatureBytes are read");
    }
  }
  return 0;
}
