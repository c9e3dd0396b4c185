/*
 * Loads the beginning of a regular file into memory, or only tells whether one can be opened, with
 * a single opening step that turns away folders, pipes and devices for both uses.
 */
#include "platform/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace taviro {

namespace {

// Opens without blocking (a FIFO would otherwise wait for a writer) and keeps the
// descriptor only for a regular file. -1 otherwise.
int OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // The check is made on the open descriptor rather than the path, so it concerns the very file
  // that is read afterwards.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& path, int max_records) {
  return ReadFileStart(path,
                       max_records > 0 ? static_cast<std::size_t>(max_records) * kRecordSize : 0);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    const ssize_t got = ::read(fd, bytes.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // With a limit of 100 and a 30-byte file, the reads give 30 then 0, and the vector shrinks to
  // 30.
  bytes.resize(filled);
  return bytes;
}

bool IsReadableFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace taviro
