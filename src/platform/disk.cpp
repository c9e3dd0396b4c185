/*
 * Reads named files from a folder directly, or from a FAT image by running mtools. DiskOfArgument
 * picks the kind from the path's type and, for an image, from its boot sector; it does not call
 * Open. Open must come before Holds or ReadFile, because both look names up in the list that Open
 * fills. That list is a snapshot, emptied at the start of each Open, so a failed one leaves no
 * names from the previous disk.
 */
#include "platform/disk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/child_process.hpp"
#include "platform/record_file.hpp"
#include "platform/system_error_text.hpp"

namespace taviro {

namespace {

// mtools reads no user configuration and takes images whatever their geometry says.
const std::vector<std::string> kMtoolsEnvironment = {"MTOOLSRC=/dev/null", "MTOOLS_SKIP_CHECK=1"};
constexpr std::size_t kLongestListing = 1 << 20;

// Where a disk is named, these say more than the system's general words.
std::string ReasonOf(int error) {
  switch (error) {
    case ENOENT:
      return "n'existe pas";
    case ENOTDIR:
      return "n'est pas un dossier";
    default:
      return SystemErrorText(error);
  }
}

char Upper(char c) {
  // Only ASCII letters change, whatever the locale; the bytes of accented UTF-8 letters pass
  // through and must match exactly.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

std::optional<std::string> MatchName(const std::vector<std::string>& entries,
                                     const std::string& name) {
  // A case-sensitive folder may hold both "notes.dat" and "NOTES.DAT": asking for the second must
  // not return the first. Without an exact match, the first in listing order wins.
  if (std::find(entries.begin(), entries.end(), name) != entries.end()) return name;
  for (const std::string& entry : entries) {
    if (SameLetters(entry, name)) return entry;
  }
  return std::nullopt;
}

FolderDisk::FolderDisk(std::string prefix, std::string shown_name)
    : prefix_(std::move(prefix)), name_(std::move(shown_name)) {}

std::optional<std::string> FolderDisk::Open() {
  entries_.clear();
  // opendir fails on an empty path, so an empty prefix stands for the current directory.
  DIR* dir = ::opendir(prefix_.empty() ? "." : prefix_.c_str());
  if (dir == nullptr) return ReasonOf(errno);
  while (const dirent* entry = ::readdir(dir)) entries_.emplace_back(entry->d_name);
  ::closedir(dir);
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FolderDisk::ReadFile(const std::string& name,
                                                              std::size_t limit) {
  const std::optional<std::string> found = MatchName(entries_, name);
  // A name absent from the snapshot is still tried as given, so a file added since Open can be
  // found; ImageDisk gives up instead.
  return ReadFileStart(prefix_ + found.value_or(name), limit);
}

bool FolderDisk::Holds(const std::string& name) const {
  return MatchName(entries_, name).has_value();
}

ImageDisk::ImageDisk(std::string path) : path_(std::move(path)) {}

std::optional<std::string> ImageDisk::Open() {
  entries_.clear();
  struct stat info {};
  // Checked before mdir runs, so that a missing path gets its own reason rather than the general
  // one for an unreadable disk.
  if (::stat(path_.c_str(), &info) != 0) return ReasonOf(errno);
  const ChildResult listing =
      RunChild({"mdir", "-b", "-i", path_, "::/"}, kMtoolsEnvironment, kLongestListing);
  // Tested before the exit status, which is also non-zero (-1) when the program never started.
  if (!listing.started) return "mtools est introuvable : installez le paquet mtools";
  if (listing.exit_status != 0) return "n'est pas un disque FAT lisible";
  // One name a line, each after the drive's "::/".
  std::string_view text(reinterpret_cast<const char*>(listing.output.data()),
                        listing.output.size());
  while (!text.empty()) {
    // find returns npos on a last line without a newline; both min calls clamp to the text's size,
    // so that line is kept and the loop ends. "::/A.DAT\r\n" yields "A.DAT".
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("::/")) line.remove_prefix(3);
    if (!line.empty()) entries_.emplace_back(line);
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ImageDisk::ReadFile(const std::string& name,
                                                             std::size_t limit) {
  const std::optional<std::string> found = MatchName(entries_, name);
  if (!found) return std::nullopt;
  // RunChild reads past the limit and drops the excess, so mtype can finish normally on a file
  // longer than the limit and its start is still returned.
  ChildResult file = RunChild({"mtype", "-i", path_, "::/" + *found}, kMtoolsEnvironment, limit);
  if (!file.started || file.exit_status != 0) return std::nullopt;
  return std::move(file.output);
}

bool ImageDisk::Holds(const std::string& name) const {
  return MatchName(entries_, name).has_value();
}

bool LooksLikeFat1216(const std::vector<std::uint8_t>& boot) {
  if (boot.size() < 512) return false;
  // FAT stores words low byte first: 0x00 then 0x02 at offsets 11 and 12 give 0x0200, or 512.
  auto word = [&boot](std::size_t at) { return boot[at] | boot[at + 1] << 8; };
  const int bytes_per_sector = word(11);
  const int sectors_per_cluster = boot[13];
  const int reserved = word(14);
  const int fats = boot[16];
  const int root_entries = word(17);
  const int media = boot[21];
  const int sectors_per_fat = word(22);  // 0 on FAT32, which keeps it elsewhere
  // A power of two has a single bit set: 512 & 511 is 0, while 768 & 767 is 512. Zero needs its
  // own test, since it would pass the mask.
  const auto power_of_two = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
  // FAT32 has zero for both the root entries and the 16-bit sectors per FAT, so requiring them
  // above zero leaves it out.
  return power_of_two(bytes_per_sector) && bytes_per_sector >= 512 && bytes_per_sector <= 4096 &&
         power_of_two(sectors_per_cluster) && reserved >= 1 && (fats == 1 || fats == 2) &&
         root_entries > 0 && sectors_per_fat > 0 && (media == 0xF0 || media >= 0xF8);
}

std::variant<std::unique_ptr<Disk>, std::string> DiskOfArgument(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ReasonOf(errno);
  if (S_ISDIR(info.st_mode)) {
    // ReadFile appends names straight to the prefix, hence the slash: "/mnt/a" becomes "/mnt/a/",
    // while the shown name stays as typed.
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    return std::unique_ptr<Disk>(std::make_unique<FolderDisk>(prefix, path));
  }
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  if (!S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode)) return none;
  std::vector<std::uint8_t> boot(512);
  // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReasonOf(errno);
  const ssize_t got = ::read(fd, boot.data(), boot.size());
  ::close(fd);
  // Cut to what was read, so that a failed or short read falls under the 512 bytes
  // LooksLikeFat1216 requires instead of being judged on zero filling.
  boot.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (!LooksLikeFat1216(boot)) return none;
  return std::unique_ptr<Disk>(std::make_unique<ImageDisk>(path));
}

}  // namespace taviro
