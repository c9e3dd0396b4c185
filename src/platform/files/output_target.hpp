// What a path the program is told to write names, before anything is written to it: the
// kind of file, links followed, and whether a new file can be made there. The callers
// decide what they refuse (report/destination for the printer, replacement_file for a
// file written anew).
#pragma once

#include <optional>
#include <string>

namespace taviro {

enum class TargetKind {
  kMissing,  // nothing there yet: a new file
  kRegular,
  kFolder,
  kCharDevice,  // a printer port, /dev/usb/lp0, /dev/null
  kBlockDevice,
  kFifo,
  kSocket,
};

struct TargetInfo {
  TargetKind kind = TargetKind::kMissing;
  // The path with the links of its last part followed (relative links from the link's
  // own folder): the file that is written, in the folder where it is replaced.
  std::string resolved;
  // Why the path cannot be looked at, or a missing file cannot be made there (a folder
  // that does not exist or takes no new file), in French; none when it can.
  std::optional<std::string> unusable;
};

TargetInfo ExamineTarget(const std::string& path);

// The folder of a path, with its trailing slash ("" for the current directory).
std::string FolderOf(const std::string& path);
// The folder of a path as a name to open it by ("." for the current directory).
std::string FolderOrDot(const std::string& path);
// The last part of a path.
std::string BaseNameOf(const std::string& path);

// True when the regular file opens with the boot sector of a FAT12 or FAT16 file system:
// a disk image.
bool StartsLikeFatDisk(const std::string& path);

// True when the folder holds a file of that name, whatever the case of its letters.
bool FolderHolds(const std::string& folder, const std::string& name);

// True when the program may write the existing file as a shell's redirection would:
// the kernel's answer for an ordinary user; for root, who may write anything, a file
// that nobody may write (a 444 file) was made read-only on purpose and is refused too.
bool MayWrite(const std::string& path);

// True when a new file made by the program can be given the existing file's owner and
// group: always for root, else when the file is the user's and its group one of his.
bool OwnerCanBeKept(const std::string& path);

}  // namespace taviro
