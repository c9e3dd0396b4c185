#include "platform/files/replacement_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "codepage/message_words.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/temporary_folder.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

constexpr int kNameAttempts = 100;

// The temporary name: hidden, beside the file, unique to this process and attempt.
std::string TemporaryName(const std::string& file, int attempt) {
  return FolderOf(file) + "." + BaseNameOf(file) + ".tmp-" + std::to_string(::getpid()) + "-" +
         std::to_string(attempt);
}

std::string DescriptorPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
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

std::optional<std::string> ReplacementRefusal(const std::string& target) {
  const TargetInfo info = ExamineTarget(target);
  if (info.unusable) return info.unusable;
  switch (info.kind) {
    case TargetKind::kMissing:
      return std::nullopt;  // the folder takes a new file
    case TargetKind::kRegular:
      break;
    case TargetKind::kFolder:
      return std::string("est un dossier");
    case TargetKind::kCharDevice:
      return std::string("est un périphérique, pas un fichier ordinaire");
    case TargetKind::kBlockDevice:
      return std::string("est un périphérique bloc (un disque), pas un fichier ordinaire");
    case TargetKind::kFifo:
      return std::string("est une FIFO, pas un fichier ordinaire");
    case TargetKind::kSocket:
      return std::string("est une socket, pas un fichier ordinaire");
  }
  if (!MayWrite(info.resolved)) return std::string("n'est pas accessible en écriture");
  // The new file takes the old one's place in the folder.
  const std::string folder = FolderOrDot(info.resolved);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return std::string("le dossier n'accepte pas de nouveau fichier");
  }
  if (!OwnerCanBeKept(info.resolved)) {
    return std::string(
        "appartient à un autre utilisateur ou groupe, que le nouveau fichier ne pourrait pas "
        "garder");
  }
  return std::nullopt;
}

ReplacementFile::ReplacementFile(std::string target, Temporary temporary)
    : target_(std::move(target)), kind_(temporary) {}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

std::optional<std::string> ReplacementFile::Create() {
  if (auto refused = ReplacementRefusal(target_)) return refused;
  resolved_ = ExamineTarget(target_).resolved;
  if (kind_ == Temporary::kAnonymous) {
    // Private until it is whole; KeepOwnerAndMode gives it its permissions.
    fd_ = ::open(folder().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0 && !NoUnnamedFiles(errno)) return WriteFailureReason(errno);
    // The file gets its name, and a writer that opens it by name reaches it, through
    // /proc: without it, the file is named from the start.
    if (fd_ >= 0 && ::access(DescriptorPath(fd_).c_str(), W_OK) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0) {
    if (auto failed = CreateNamed()) return failed;
  }
  writer_path_ = temporary_.empty() ? DescriptorPath(fd_) : temporary_;
  return KeepOwnerAndMode();
}

std::optional<std::string> ReplacementFile::CreateNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = TemporaryName(resolved_, attempt);
    // Held before it exists: a signal after the open removes it.
    removed_on_signal_.emplace(name);
    if (!removed_on_signal_->held()) return SystemErrorText(EMFILE);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = name;
      return std::nullopt;
    }
    removed_on_signal_.reset();
    if (errno != EEXIST) return WriteFailureReason(errno);
  }
  return WriteFailureReason(EEXIST);
}

std::optional<std::string> ReplacementFile::KeepOwnerAndMode() {
  struct stat old {};
  mode_t mode = 0;
  if (::stat(resolved_.c_str(), &old) == 0) {
    // The owner first: a change of owner clears the set-user and set-group bits.
    struct stat now {};
    if (::fstat(fd_, &now) != 0) return WriteFailureReason(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      return WriteFailureReason(errno);
    }
    mode = old.st_mode & 07777;
  } else {
    // A new file: what the umask leaves of 0666, as for any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) return WriteFailureReason(errno);
  return std::nullopt;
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

std::optional<std::string> ReplacementFile::Seal() {
  if (sealed_) return std::nullopt;
  // A writer that opened the file by its name wrote through its own descriptor: this
  // one still reaches the same file for the flush.
  if (::fsync(fd_) != 0 && errno != EINVAL) return WriteFailureReason(errno);
  for (int attempt = 0; temporary_.empty(); ++attempt) {
    if (attempt == kNameAttempts) return WriteFailureReason(EEXIST);
    const std::string name = TemporaryName(resolved_, attempt);
    removed_on_signal_.emplace(name);
    if (!removed_on_signal_->held()) return SystemErrorText(EMFILE);
    if (::linkat(AT_FDCWD, DescriptorPath(fd_).c_str(), AT_FDCWD, name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      break;
    }
    const int error = errno;
    removed_on_signal_.reset();
    if (error != EEXIST) return WriteFailureReason(error);
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return WriteFailureReason(errno);
  sealed_ = true;
  return std::nullopt;
}

std::optional<std::string> ReplacementFile::Rename() {
  if (std::rename(temporary_.c_str(), resolved_.c_str()) != 0) return WriteFailureReason(errno);
  committed_ = true;
  removed_on_signal_.reset();
  return std::nullopt;
}

std::optional<std::string> ReplacementFile::Commit() {
  if (auto failed = Seal()) return failed;
  if (auto refused = ReplacementRefusal(target_)) return refused;
  return Rename();
}

std::optional<std::string> CommitTogether(const std::vector<ReplacementFile*>& files) {
  for (ReplacementFile* file : files) {
    if (auto failed = file->Seal()) return Quoted(file->target()) + " : " + *failed;
  }
  for (ReplacementFile* file : files) {
    if (auto refused = ReplacementRefusal(file->target())) {
      return Quoted(file->target()) + " : " + *refused;
    }
  }
  std::string replaced;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failed = files[i]->Rename()) {
      std::string message = Quoted(files[i]->target()) + " : " + *failed;
      if (i > 0) {
        message += i == 1 ? " ; déjà remplacé : " : " ; déjà remplacés : ";
        message += replaced;
      }
      return message;
    }
    replaced += (i > 0 ? ", " : "") + Quoted(files[i]->target());
  }
  return std::nullopt;
}

}  // namespace taviro
