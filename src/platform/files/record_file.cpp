#include "platform/files/record_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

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

// What is known of the file system of the folder a file was opened in.
struct FolderFileSystem {
  std::uint64_t device;
  bool pseudo;
};

// Keeps the descriptor only for a regular file away from proc and sysfs; a file on the
// file system of its folder, when that is known, is what the folder is.
std::optional<OpenedFile> KeptIfRegular(int fd, const FolderFileSystem* folder) {
  struct stat info {};
  bool kept = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (kept) {
    const bool same =
        folder != nullptr && static_cast<std::uint64_t>(info.st_dev) == folder->device;
    kept = !(same ? folder->pseudo : OnPseudoFileSystem(fd));
  }
  if (!kept) {
    ::close(fd);
    return std::nullopt;
  }
  return OpenedFile{fd, info.st_size};
}

// Opens without blocking (a FIFO would otherwise wait for a writer) and keeps the
// descriptor only for a regular file away from proc and sysfs.
std::optional<OpenedFile> OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return KeptIfRegular(fd, nullptr);
}

// The first `limit` bytes of an opened file, which it closes.
std::optional<std::vector<std::uint8_t>> ReadStart(const OpenedFile& file, std::size_t limit) {
  const int fd = file.fd;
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
  if (filled > static_cast<std::size_t>(file.size)) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& path, int max_records) {
  return ReadFileStart(path,
                       max_records > 0 ? static_cast<std::size_t>(max_records) * kRecordSize : 0);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit) {
  const std::optional<OpenedFile> file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  return ReadStart(*file, limit);
}

bool IsReadableFile(const std::string& path) {
  const std::optional<OpenedFile> file = OpenRegularFile(path);
  if (!file) return false;
  ::close(file->fd);
  return true;
}

}  // namespace taviro

namespace taviro {

DataFolder::DataFolder(const std::string& path) {
  const char* folder = path.empty() ? "." : path.c_str();
  // Opened once to be listed and to open its files; O_PATH where it may be searched and not
  // listed: it still gives its files by name.
  fd_ = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0 && errno == EACCES) {
    list_error_ = errno;
    fd_ = ::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    error_ = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  device_ = static_cast<std::uint64_t>(info.st_dev);
  pseudo_ = OnPseudoFileSystem(fd_);
}

DataFolder::~DataFolder() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      list_error_(other.list_error_),
      device_(other.device_),
      pseudo_(other.pseudo_) {}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    list_error_ = other.list_error_;
    device_ = other.device_;
    pseudo_ = other.pseudo_;
  }
  return *this;
}

std::optional<std::vector<DataFolder::Name>> DataFolder::List() {
  if (fd_ < 0) return std::nullopt;
  if (list_error_ != 0) {
    error_ = list_error_;
    return std::nullopt;
  }
  // The folder's records read straight from its descriptor, from its start: no second
  // descriptor and no buffer of readdir's to make for one listing.
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    error_ = errno;
    return std::nullopt;
  }
  std::vector<Name> names;
  names.reserve(64);  // a course's disk: its roster, 40 files and a few more
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t got = ::getdents64(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      return std::nullopt;
    }
    if (got == 0) return names;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      bool is_folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
        struct stat info {};
        is_folder = ::fstatat(fd_, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
      }
      names.push_back({entry->d_name, is_folder});
    }
  }
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadFileStart(const std::string& name,
                                                                   std::size_t limit) const {
  if (fd_ < 0) return std::nullopt;
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const FolderFileSystem folder{device_, pseudo_};
  const std::optional<OpenedFile> file = KeptIfRegular(fd, &folder);
  if (!file) return std::nullopt;
  return ReadStart(*file, limit);
}

}  // namespace taviro
