// Read-only access to the program's data files: the course's files of 128-byte records
// and the printer settings.
#pragma once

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

}  // namespace taviro
