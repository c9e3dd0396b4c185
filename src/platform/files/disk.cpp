#include "platform/files/disk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "codepage/letter_case.hpp"
#include "platform/files/record_file.hpp"
#include "platform/files/temporary_folder.hpp"
#include "platform/processes/child_process.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

constexpr std::string_view kNoDisk = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
constexpr std::string_view kNoMtools = "mtools est introuvable : installez le paquet mtools";
constexpr std::string_view kNoAnswer =
    "le lecteur ne répond pas : lecture abandonnée après 30 secondes";
constexpr std::string_view kInterrupted = "lecture interrompue";

// The image's descriptor as mtools sees it: a name it cannot expand, for the very file
// that was opened and checked.
constexpr int kImageDescriptor = 3;
constexpr const char* kImageByDescriptor = "/dev/fd/3";

// One line of a listing holds "::/", a name of at most 255 UTF-16 units (3 bytes each in
// UTF-8 at most), "/" and the line end: every entry of a root directory gives at most
// one such line.
constexpr std::size_t kLongestListingLine = 1024;
// A long listing's heading (the volume's label and serial number, the folder) and totals.
constexpr std::size_t kListingHeading = 4096;
// mcopy writes nothing on its standard output but where it is asked something.
constexpr std::size_t kLongestCopyMessages = 4096;
// The folders below the root are looked at only to say where a missing file is.
constexpr std::size_t kLongestFolderListing = std::size_t{4} << 20;

// mtools reads no configuration of the user (mtools looks in the password file's home
// when HOME is unset: a HOME that can hold no file), takes images whatever their geometry
// says, and writes names in UTF-8.
std::vector<std::string> MtoolsEnvironment() {
  return {"HOME=/dev/null", "MTOOLSRC=/dev/null", "MTOOLS_SKIP_CHECK=1", "LC_ALL=C.UTF-8"};
}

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

// A name as DirectoryEntry keeps it.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127 || c == '/';
  });
}

bool IsPlainPath(std::string_view path) {
  for (;;) {
    const std::size_t slash = path.find('/');
    if (!IsPlainName(path.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

DiskFile Failed(std::string_view reason) {
  return {DiskFile::Status::kDiskFailed, {}, std::string(reason)};
}

DiskFile Twins(const std::vector<const DirectoryEntry*>& matches) {
  return {DiskFile::Status::kTwins, {}, JoinedNames(matches)};
}

// One run of mdir, mtype or mcopy on the image's descriptor, in mtools' own environment.
ChildResult RunMtools(std::vector<std::string> argv, int fd, std::size_t max_output,
                      const ReadWatch& watch, std::function<void(int)> started = {}) {
  ChildRequest request;
  request.started = std::move(started);
  request.argv = std::move(argv);
  request.environment = MtoolsEnvironment();
  request.descriptors = {{fd, kImageDescriptor}};
  request.max_output = max_output;
  request.end_at_max_output = true;
  request.time_limit = std::chrono::seconds(kMtoolsTimeLimitSeconds);
  request.keep_running = watch;
  return RunChild(request);
}

// Why a run of mtools cut short failed the disk, if it did.
std::optional<std::string_view> CutShort(const ChildResult& run) {
  switch (run.end) {
    case ChildEnd::kNotStarted:
      return kNoMtools;
    case ChildEnd::kTimedOut:
      return kNoAnswer;
    case ChildEnd::kStopped:
      return kInterrupted;
    default:
      return std::nullopt;
  }
}

// Reads from `at` until the buffer is full or the file ends; -1 with errno on a failure.
ssize_t ReadAt(int fd, std::uint8_t* buffer, std::size_t size, off_t at) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got =
        ::pread(fd, buffer + filled, size - filled, at + static_cast<off_t>(filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return filled > 0 ? static_cast<ssize_t>(filled) : -1;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

struct OpenedImage {
  int fd = -1;
  std::size_t root_entries = 0;
};

// Opens the image without blocking (a FIFO put in its place must not hang), keeps it
// only when it is a regular file or a block device with a FAT12 or FAT16 boot sector,
// and says otherwise what it seems to be.
std::variant<OpenedImage, std::string> OpenImage(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ReasonOf(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return ReasonOf(error);
  }
  const bool block_device = S_ISBLK(info.st_mode);
  if (!S_ISREG(info.st_mode) && !block_device) {
    ::close(fd);
    return std::string(kNoDisk);
  }
  std::vector<std::uint8_t> head(512);
  const ssize_t got = ReadAt(fd, head.data(), head.size(), 0);
  if (got < 0) {
    const int error = errno;
    ::close(fd);
    return "illisible (" + SystemErrorText(error) + ")";
  }
  head.resize(static_cast<std::size_t>(got));
  if (LooksLikeFat1216(head)) return OpenedImage{fd, RootEntriesOf(head)};

  if (head.size() == 512) {
    head.resize(kSignatureBytes);
    const ssize_t more = ReadAt(fd, head.data() + 512, head.size() - 512, 512);
    head.resize(512 + static_cast<std::size_t>(std::max<ssize_t>(more, 0)));
  }
  ::close(fd);
  if (head.empty()) {
    return block_device ? std::string("le lecteur est vide")
                        : std::string(kNoDisk) + " : le fichier est vide";
  }
  if (const auto seems = WhatTheBytesSeem(head, block_device)) {
    return std::string(kNoDisk) + " : il semble être " + *seems;
  }
  return std::string(kNoDisk);
}

}  // namespace

namespace {

// The entries of a listing's lines, each given by `entry_of` (none for a line that is no
// entry's).
template <typename EntryOf>
std::vector<DirectoryEntry> EntriesOfLines(std::span<const std::uint8_t> listing,
                                           EntryOf entry_of) {
  std::vector<DirectoryEntry> entries;
  std::string_view text(reinterpret_cast<const char*>(listing.data()), listing.size());
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (std::optional<DirectoryEntry> entry = entry_of(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

// One line of a bare listing of mdir, when it is an entry's.
std::optional<DirectoryEntry> BareListingEntry(std::string_view line) {
  if (!line.starts_with("::/")) return std::nullopt;
  line.remove_prefix(3);
  const bool is_folder = line.ends_with('/');
  if (is_folder) line.remove_suffix(1);
  const std::size_t slash = line.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : line.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? line : line.substr(slash + 1);
  if (!IsPlainName(name) || (slash != std::string_view::npos && !IsPlainPath(folder))) {
    return std::nullopt;
  }
  return DirectoryEntry{std::string(folder), std::string(name), is_folder};
}

}  // namespace

std::vector<DirectoryEntry> ParseMdirListing(std::span<const std::uint8_t> listing) {
  return EntriesOfLines(listing, BareListingEntry);
}

namespace {

// The first `count` characters of UTF-8 text, or none when it holds fewer.
std::optional<std::string_view> FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count; ++n) {
    if (at >= text.size()) return std::nullopt;
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

// The word at the start of the text, after its blanks; the text is left after it.
std::string_view TakeWord(std::string_view& text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  const std::size_t end = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "yyyy-mm-dd", as mdir writes dates without a configuration.
bool IsDate(std::string_view word) {
  return word.size() == 10 && word[4] == '-' && word[7] == '-' && AllDigits(word.substr(0, 4)) &&
         AllDigits(word.substr(5, 2)) && AllDigits(word.substr(8, 2));
}

// "h:mm" or "hh:mm".
bool IsTime(std::string_view word) {
  const std::size_t colon = word.find(':');
  return colon != std::string_view::npos && colon >= 1 && colon <= 2 &&
         AllDigits(word.substr(0, colon)) && word.size() == colon + 3 &&
         AllDigits(word.substr(colon + 1));
}

// One line of a long listing of mdir, when it is an entry's.
std::optional<DirectoryEntry> LongListingEntry(std::string_view line) {
  const auto base = FirstCharacters(line, 8);
  if (!base || line.size() <= base->size() || line[base->size()] != ' ') return std::nullopt;
  std::string_view rest = line.substr(base->size() + 1);
  const auto extension = FirstCharacters(rest, 3);
  if (!extension || rest.size() <= extension->size() || rest[extension->size()] != ' ') {
    return std::nullopt;
  }
  rest.remove_prefix(extension->size() + 1);
  DirectoryEntry entry;
  const std::string_view size = TakeWord(rest);
  if (size == "<DIR>") {
    entry.is_folder = true;
  } else if (AllDigits(size) && size.size() <= 12) {
    entry.size = std::stoull(std::string(size));
  } else {
    return std::nullopt;
  }
  const std::string_view date = TakeWord(rest);
  std::string_view time = TakeWord(rest);
  // Right after the time: its a.m. or p.m. letter, or a blank on a 24-hour clock; then a
  // blank and the long name, if any.
  const bool letter = time.ends_with('a') || time.ends_with('p');
  if (letter) time.remove_suffix(1);
  if (!IsDate(date) || !IsTime(time)) return std::nullopt;
  if (!letter && !rest.empty()) rest.remove_prefix(1);
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != ' ') return std::nullopt;
    entry.name = std::string(rest.substr(1));
  } else {
    const std::string_view short_base = Trimmed(*base);
    const std::string_view short_extension = Trimmed(*extension);
    entry.name = std::string(short_base);
    if (!short_extension.empty()) entry.name += "." + std::string(short_extension);
  }
  if (!IsPlainName(entry.name)) return std::nullopt;
  return entry;
}

}  // namespace

std::vector<DirectoryEntry> ParseMdirLongListing(std::span<const std::uint8_t> listing) {
  return EntriesOfLines(listing, LongListingEntry);
}

std::vector<const DirectoryEntry*> MatchingEntries(const std::vector<DirectoryEntry>& entries,
                                                   const std::string& name) {
  std::vector<const DirectoryEntry*> matches;
  for (const DirectoryEntry& entry : entries) {
    if (SameAsciiLetters(entry.name, name)) matches.push_back(&entry);
  }
  return matches;
}

std::string JoinedNames(const std::vector<const DirectoryEntry*>& entries) {
  std::string names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == entries.size() ? " et " : ", ") + entries[i]->name;
  }
  return names;
}

FolderDisk::FolderDisk(std::string prefix, std::string shown_name)
    : prefix_(std::move(prefix)), name_(std::move(shown_name)) {}

namespace {

// The plain names of a listing of a folder.
std::vector<DirectoryEntry> PlainEntries(std::vector<DataFolder::Name> names) {
  std::vector<DirectoryEntry> entries;
  entries.reserve(names.size());
  for (DataFolder::Name& n : names) {
    if (IsPlainName(n.name)) entries.push_back({"", std::move(n.name), n.is_folder});
  }
  return entries;
}

// The names of a folder; none when it cannot be read.
std::optional<std::vector<DirectoryEntry>> ReadFolder(const std::string& path) {
  DataFolder folder(path);
  auto names = folder.List();
  if (!names) return std::nullopt;
  return PlainEntries(std::move(*names));
}

}  // namespace

std::optional<std::string> FolderDisk::Open(const ReadWatch& /*watch*/) {
  entries_.clear();
  folder_ = DataFolder(prefix_);
  if (!folder_.open()) return ReasonOf(folder_.error());
  auto names = folder_.List();
  if (!names) return ReasonOf(folder_.error());
  entries_ = PlainEntries(std::move(*names));
  // In one order whatever the folder's, by the names in upper case, then as they are: the
  // words of twins name them alike every time.
  std::sort(entries_.begin(), entries_.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    if (AsciiLettersBefore(a.name, b.name)) return true;
    if (AsciiLettersBefore(b.name, a.name)) return false;
    return a.name < b.name;
  });
  return std::nullopt;
}

void FolderDisk::Close() {
  folder_ = DataFolder();
  entries_.clear();
}

DiskFile FolderDisk::ReadFile(const std::string& name, std::size_t limit,
                              const ReadWatch& /*watch*/) {
  struct ByLetters {
    bool operator()(const DirectoryEntry& entry, const std::string& n) const {
      return AsciiLettersBefore(entry.name, n);
    }
    bool operator()(const std::string& n, const DirectoryEntry& entry) const {
      return AsciiLettersBefore(n, entry.name);
    }
  };
  const auto [first, end] = std::equal_range(entries_.begin(), entries_.end(), name, ByLetters{});
  if (end - first > 1) {
    std::vector<const DirectoryEntry*> twins;
    for (auto it = first; it != end; ++it) twins.push_back(&*it);
    return Twins(twins);
  }
  const DirectoryEntry* match = first == end ? nullptr : &*first;
  // A folder that can be searched but not listed still gives the files named exactly.
  const std::string& on_disk = match == nullptr ? name : match->name;
  auto bytes = folder_.ReadFileStart(on_disk, limit);  // none when the folder is not open
  if (bytes) return {DiskFile::Status::kRead, std::move(*bytes), {}};
  return {match == nullptr ? DiskFile::Status::kMissing : DiskFile::Status::kUnreadable, {}, {}};
}

std::optional<SubFolder> FolderDisk::SubFolderHolding(const std::string& name,
                                                      const ReadWatch& /*watch*/) {
  std::vector<std::string> folders;
  for (const DirectoryEntry& entry : entries_) {
    if (entry.is_folder) folders.push_back(entry.name);
  }
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    const auto inside = ReadFolder(prefix_ + folder);
    if (!inside || MatchingEntries(*inside, name).empty()) continue;
    const std::string parent = name_.empty() || name_.ends_with('/') ? name_ : name_ + "/";
    return SubFolder{folder, parent + folder};
  }
  return std::nullopt;
}

std::optional<Mtools> FindMtools() {
  auto mdir = FindInPath("mdir");
  auto mtype = FindInPath("mtype");
  auto mcopy = FindInPath("mcopy");
  if (!mdir || !mtype || !mcopy) return std::nullopt;
  return Mtools{std::move(*mdir), std::move(*mtype), std::move(*mcopy)};
}

ImageDisk::ImageDisk(std::string path, Mtools mtools)
    : path_(std::move(path)), mtools_(std::move(mtools)) {}

ImageDisk::~ImageDisk() {
  Close();
}

void ImageDisk::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
  listed_.reset();
  entries_.clear();
  read_ahead_.clear();
  read_ahead_failure_.reset();
}

void ImageDisk::HoldForNextOpen() {
  held_ = fd_ >= 0 && listed_;
  read_ahead_.clear();
  read_ahead_failure_.reset();
}

namespace {

ImageDisk::FileState StateOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          info.st_mtim.tv_sec,
          info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec,
          info.st_ctim.tv_nsec};
}

}  // namespace

bool ImageDisk::StillNamesTheHeldFile() const {
  struct stat now {};
  return listed_ && ::stat(path_.c_str(), &now) == 0 && StateOf(now) == *listed_;
}

std::optional<std::string> ImageDisk::Open(const ReadWatch& watch) {
  if (held_ && StillNamesTheHeldFile()) {
    held_ = false;
    return std::nullopt;
  }
  Close();
  auto opened = OpenImage(path_);
  if (auto* reason = std::get_if<std::string>(&opened)) return std::move(*reason);
  const OpenedImage image = std::get<OpenedImage>(opened);
  fd_ = image.fd;
  // The whole listing, however long its names: only a listing longer than any root
  // directory of this size can give is refused. -f: the free space is not counted.
  const std::size_t longest = (image.root_entries + 1) * kLongestListingLine + kListingHeading;
  const ChildResult listing = RunMtools({mtools_.mdir, "-a", "-f", "-i", kImageByDescriptor, "::/"},
                                        fd_, longest + 1, watch);
  std::optional<std::string> failure;
  if (const auto cut = CutShort(listing)) {
    failure = std::string(*cut);
  } else if (listing.end == ChildEnd::kOutputFull) {
    failure = "la liste de ses fichiers est plus longue que sa racine ne le permet";
  } else if (listing.exit_status != 0) {
    failure = "n'est pas un disque FAT lisible";
  }
  if (failure) {
    Close();
    return failure;
  }
  entries_ = ParseMdirLongListing(listing.output);
  // A drive's device stays the same whatever disk is put in it: its listing is never
  // taken again.
  struct stat info {};
  timespec listed_at{};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
      ::clock_gettime(CLOCK_REALTIME, &listed_at) == 0 &&
      listed_at.tv_sec - info.st_mtim.tv_sec >= 2) {
    listed_ = StateOf(info);
  }
  return std::nullopt;
}

void ImageDisk::ReadAhead(std::span<const WantedFile> files, const ReadWatch& watch) {
  read_ahead_.assign(entries_.size(), std::nullopt);
  read_ahead_failure_.reset();
  if (fd_ < 0) return;
  // The wanted files of a size the listing says they may have. Only their names as the
  // listing gives them reach mtools: each matches a wanted name (plain ASCII), whatever
  // its case, so that nothing in them is expanded.
  struct Taken {
    std::size_t index;
    std::size_t limit;
  };
  std::vector<Taken> taken;
  for (const WantedFile& file : files) {
    const std::vector<const DirectoryEntry*> matches = MatchingEntries(entries_, file.name);
    if (matches.size() != 1) continue;
    const DirectoryEntry* match = matches[0];
    if (match->is_folder || match->size > file.limit) continue;
    taken.push_back({static_cast<std::size_t>(match - entries_.data()), file.limit});
  }
  if (taken.empty()) return;
  TemporaryFolder folder;
  if (!folder.made()) return;  // each file is read alone
  // -n: mcopy never asks about a file already there (there is none: each name is one
  // entry's, in a new folder).
  std::vector<std::string> argv = {mtools_.mcopy, "-n", "-i", kImageByDescriptor};
  for (const Taken& t : taken) argv.push_back("::/" + entries_[t.index].name);
  argv.push_back(folder.path());
  const ChildResult copy = RunMtools(std::move(argv), fd_, kLongestCopyMessages, watch,
                                     [&folder](int pid) { folder.SetWriter(pid); });
  if (const auto cut = CutShort(copy)) {
    read_ahead_failure_ = std::string(*cut);
    return;
  }
  // A file the copy did not give whole (a bad sector, a chain shorter than its size) is
  // read alone when it is read, as it would have been.
  DataFolder copied(folder.path());
  for (const Taken& t : taken) {
    const DirectoryEntry& entry = entries_[t.index];
    auto bytes = copied.ReadFileStart(entry.name, t.limit);
    if (bytes && bytes->size() == entry.size) read_ahead_[t.index] = std::move(*bytes);
  }
}

DiskFile ImageDisk::ReadFile(const std::string& name, std::size_t limit, const ReadWatch& watch) {
  const std::vector<const DirectoryEntry*> matches = MatchingEntries(entries_, name);
  if (matches.empty()) return {};
  if (matches.size() > 1) return Twins(matches);
  const DirectoryEntry* match = matches[0];
  if (match->is_folder || fd_ < 0) return {DiskFile::Status::kUnreadable, {}, {}};
  if (read_ahead_failure_) return Failed(*read_ahead_failure_);
  const auto index = static_cast<std::size_t>(match - entries_.data());
  if (index < read_ahead_.size() && read_ahead_[index]) {
    std::vector<std::uint8_t> bytes = std::move(*read_ahead_[index]);
    read_ahead_[index].reset();
    if (bytes.size() > limit) bytes.resize(limit);
    return {DiskFile::Status::kRead, std::move(bytes), {}};
  }
  // mtype stops at the limit: a file far larger than a result file is not read whole.
  ChildResult file =
      RunMtools({mtools_.mtype, "-i", kImageByDescriptor, "::/" + match->name}, fd_, limit, watch);
  if (const auto cut = CutShort(file)) return Failed(*cut);
  if (file.end != ChildEnd::kOutputFull && file.exit_status != 0) {
    return {DiskFile::Status::kUnreadable, {}, {}};
  }
  return {DiskFile::Status::kRead, std::move(file.output), {}};
}

std::optional<SubFolder> ImageDisk::SubFolderHolding(const std::string& name,
                                                     const ReadWatch& watch) {
  if (fd_ < 0) return std::nullopt;
  const ChildResult listing =
      RunMtools({mtools_.mdir, "-/", "-a", "-b", "-i", kImageByDescriptor, "::/"}, fd_,
                kLongestFolderListing, watch);
  if (CutShort(listing)) return std::nullopt;
  const std::vector<DirectoryEntry> all = ParseMdirListing(listing.output);
  const DirectoryEntry* best = nullptr;
  const auto depth = [](const DirectoryEntry& e) {
    return std::count(e.folder.begin(), e.folder.end(), '/');
  };
  for (const DirectoryEntry& entry : all) {
    if (entry.folder.empty() || entry.is_folder || !SameAsciiLetters(entry.name, name)) continue;
    if (best == nullptr || depth(entry) < depth(*best)) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return SubFolder{best->folder, std::nullopt};
}

bool LooksLikeFat1216(std::span<const std::uint8_t> boot) {
  if (boot.size() < 512) return false;
  auto word = [&boot](std::size_t at) { return boot[at] | boot[at + 1] << 8; };
  const int bytes_per_sector = word(11);
  const int sectors_per_cluster = boot[13];
  const int reserved = word(14);
  const int fats = boot[16];
  const int root_entries = word(17);
  const int media = boot[21];
  const int sectors_per_fat = word(22);  // 0 on FAT32, which keeps it elsewhere
  const auto power_of_two = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
  return power_of_two(bytes_per_sector) && bytes_per_sector >= 512 && bytes_per_sector <= 4096 &&
         power_of_two(sectors_per_cluster) && reserved >= 1 && (fats == 1 || fats == 2) &&
         root_entries > 0 && sectors_per_fat > 0 && (media == 0xF0 || media >= 0xF8);
}

std::size_t RootEntriesOf(std::span<const std::uint8_t> boot) {
  if (boot.size() < 19) return 0;
  return static_cast<std::size_t>(boot[17] | boot[18] << 8);
}

namespace {

bool HasAt(std::span<const std::uint8_t> head, std::size_t at, std::string_view bytes) {
  return head.size() >= at + bytes.size() &&
         std::memcmp(head.data() + at, bytes.data(), bytes.size()) == 0;
}

// A partition table in the last 66 bytes of the first sector: each of the four entries
// marked active (0x80) or not (0), one of them used. Boot code in their place (a file
// system's boot sector) seldom passes.
bool HasPartitionTable(std::span<const std::uint8_t> head) {
  if (!HasAt(head, 510, "\x55\xAA")) return false;
  bool used = false;
  for (std::size_t entry = 446; entry < 510; entry += 16) {
    if (head[entry] != 0 && head[entry] != 0x80) return false;
    used = used || head[entry + 4] != 0;
  }
  return used;
}

}  // namespace

std::optional<std::string> WhatTheBytesSeem(std::span<const std::uint8_t> head, bool block_device) {
  struct Signature {
    std::size_t at;
    std::string_view bytes;
    std::string_view seems;
  };
  // The boot sectors of other file systems first, then containers.
  static constexpr Signature kSignatures[] = {
      {3, "EXFAT   ", "un système de fichiers exFAT"},
      {3, "NTFS    ", "un système de fichiers NTFS"},
      {82, "FAT32   ", "un système de fichiers FAT32"},
      {1080, "\x53\xEF", "un système de fichiers ext2, ext3 ou ext4"},
      {32769, "CD001", "une image de CD ou de DVD (ISO 9660)"},
      {0, "PK\x03\x04", "une archive zip ; extrayez-en les fichiers dans un dossier"},
      {0, "PK\x05\x06", "une archive zip vide"},
      {0, "\x1F\x8B", "une archive gzip ; décompressez-la d'abord"},
  };
  for (const Signature& s : kSignatures) {
    if (HasAt(head, s.at, s.bytes)) return std::string(s.seems);
  }
  const bool gpt = HasAt(head, 512, "EFI PART");
  if (gpt || HasPartitionTable(head)) {
    const std::string table = gpt ? "GPT" : "MBR";
    return block_device ? "un disque partitionné (table " + table +
                              ") ; nommez plutôt l'une de ses partitions"
                        : "l'image d'un disque partitionné (table " + table + ")";
  }
  return std::nullopt;
}

std::variant<std::unique_ptr<Disk>, std::string> DiskOfArgument(
    const std::string& path, const std::optional<Mtools>& mtools) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ReasonOf(errno);
  if (S_ISDIR(info.st_mode)) {
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    return std::unique_ptr<Disk>(std::make_unique<FolderDisk>(prefix, path));
  }
  if (!S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode)) return std::string(kNoDisk);
  auto opened = OpenImage(path);
  if (auto* reason = std::get_if<std::string>(&opened)) return std::move(*reason);
  // Each loading opens the image afresh.
  ::close(std::get<OpenedImage>(opened).fd);
  if (!mtools) return std::string(kNoMtools);
  return std::unique_ptr<Disk>(std::make_unique<ImageDisk>(path, *mtools));
}

}  // namespace taviro
