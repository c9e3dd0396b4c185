#include "platform/replacement_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system_error_text.hpp"

namespace taviro {

namespace {

// The temporary name: hidden, beside the target, unique to this process and attempt.
std::string TemporaryName(const std::string& target, int attempt) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

}  // namespace

std::string WriteFailureReason(int error) {
  // Where a file is being written, these say more than the system's general words.
  switch (error) {
    case ENOENT:
      return "le dossier n'existe pas";
    case ENOTDIR:
      return "le chemin passe par un fichier qui n'est pas un dossier";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "plus de place sur le disque";
    case EISDIR:
      return "est un dossier";
    default:
      return SystemErrorText(error);
  }
}

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

std::optional<std::string> ReplacementFile::Create() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(target_, attempt);
    // 0666: the new file takes the umask's permissions, as any file the user makes.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = name;
      return std::nullopt;
    }
    if (errno != EEXIST) return WriteFailureReason(errno);
  }
  return WriteFailureReason(EEXIST);
}

std::optional<std::string> ReplacementFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return WriteFailureReason(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

std::optional<std::string> ReplacementFile::Commit() {
  // The writer that opened the file by its name wrote through its own descriptor: this
  // one still reaches the same file for the flush.
  if (::fsync(fd_) != 0 && errno != EINVAL) return WriteFailureReason(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return WriteFailureReason(errno);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return WriteFailureReason(errno);
  committed_ = true;
  return std::nullopt;
}

}  // namespace taviro
