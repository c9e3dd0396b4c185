#include "platform/files/record_file.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace taviro {

namespace {

struct OpenedFile {
  int fd = -1;
  off_t size = 0;
};

// proc and sysfs show the kernel's state as regular files whose bytes are made as they
// are read (a process environment, the processor's description): no data file lies
// there, whatever its name or a link says.
bool OnPseudoFileSystem(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return true;  // refused as a failed read would be
  const auto type = static_cast<unsigned long>(fs.f_type);
  return type == PROC_SUPER_MAGIC || type == SYSFS_MAGIC;
}

// Opens without blocking (a FIFO would otherwise wait for a writer) and keeps the
// descriptor only for a regular file away from proc and sysfs.
std::optional<OpenedFile> OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || OnPseudoFileSystem(fd)) {
    ::close(fd);
    return std::nullopt;
  }
  return OpenedFile{fd, info.st_size};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& path, int max_records) {
  return ReadFileStart(path,
                       max_records > 0 ? static_cast<std::size_t>(max_records) * kRecordSize : 0);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit) {
  const std::optional<OpenedFile> file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  const int fd = file->fd;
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
  // More bytes than the size says: the file is made as it is read (or grows meanwhile),
  // and its bytes are no file's.
  if (filled > static_cast<std::size_t>(file->size)) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

bool IsReadableFile(const std::string& path) {
  const std::optional<OpenedFile> file = OpenRegularFile(path);
  if (!file) return false;
  ::close(file->fd);
  return true;
}

}  // namespace taviro
