/*
 * Follows a path link by link to the file that would really be written, and tells its kind or, in
 * French, why it can't be used. ExamineTarget drives this: each pass looks at one name with lstat,
 * and a name with nothing behind it goes to NewFileProblem, which tests its folder. The other
 * functions answer separate questions about a path, keep no state between calls and write nothing.
 */
#include "platform/files/output_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/disk.hpp"
#include "platform/files/record_file.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

// As many links in a row as the kernel itself follows.
constexpr int kMostLinks = 40;
constexpr std::size_t kBootSector = 512;

TargetKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return TargetKind::kRegular;
  if (S_ISDIR(mode)) return TargetKind::kFolder;
  if (S_ISCHR(mode)) return TargetKind::kCharDevice;
  if (S_ISBLK(mode)) return TargetKind::kBlockDevice;
  if (S_ISFIFO(mode)) return TargetKind::kFifo;
  // Links never get here, as ExamineTarget follows them first, so a socket is what remains.
  return TargetKind::kSocket;
}

// Where a new file is to be made, the folder must take it.
std::optional<std::string> NewFileProblem(const std::string& path) {
  const std::string folder = FolderOrDot(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return std::string("le dossier n'existe pas");
  }
  // Making a name in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return std::string("le dossier n'accepte pas de nouveau fichier");
  }
  return std::nullopt;
}

bool InOurGroups(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOrDot(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TargetInfo ExamineTarget(const std::string& path) {
  TargetInfo info;
  info.resolved = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(info.resolved.c_str(), &status) != 0) {
      // A link to nothing ends here too, with resolved already at its target, so the folder tested
      // is the target's. After any other error kind is still kMissing: unusable must be looked at
      // first.
      if (errno == ENOENT) {
        info.unusable = NewFileProblem(info.resolved);
      } else {
        info.unusable = SystemErrorText(errno);
      }
      return info;
    }
    if (!S_ISLNK(status.st_mode)) {
      info.kind = KindOf(status.st_mode);
      return info;
    }
    // Forty links have been followed by now, so this one is the forty-first; a loop of links ends
    // here.
    if (links == kMostLinks) {
      info.unusable = SystemErrorText(ELOOP);
      return info;
    }
    // Some file systems give a link's size as 0, hence at least 255. The extra byte reveals a cut
    // target: for size 300 the buffer is 301, and a length of 301 is refused.
    std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 255)) + 1);
    const ssize_t length = ::readlink(info.resolved.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      info.unusable = SystemErrorText(length < 0 ? errno : ENAMETOOLONG);
      return info;
    }
    const std::string next(target.data(), static_cast<std::size_t>(length));
    // A link "/a/b" to "c/d" gives "/a/c/d".
    info.resolved = next.starts_with('/') ? next : FolderOf(info.resolved) + next;
  }
}

bool StartsLikeFatDisk(const std::string& path) {
  const auto start = ReadFileStart(path, kBootSector);
  return start && LooksLikeFat1216(*start);
}

bool FolderHolds(const std::string& folder, const std::string& name) {
  // An empty folder would become "/", the root: the current directory must come as ".".
  FolderDisk disk(folder.ends_with('/') ? folder : folder + "/", folder);
  // Open gives a reason on failure, so an empty result means the folder was read.
  return !disk.Open() && !MatchingEntries(disk.entries(), name).empty();
}

bool MayWrite(const std::string& path) {
  if (::access(path.c_str(), W_OK) != 0) return false;
  if (::geteuid() != 0) return true;
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) != 0;
}

bool OwnerCanBeKept(const std::string& path) {
  if (::geteuid() == 0) return true;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  return status.st_uid == ::geteuid() && InOurGroups(status.st_gid);
}

}  // namespace taviro
