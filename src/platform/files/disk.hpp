// The disks the course's files are read from: a folder (a copy of a floppy, a mounted
// floppy or USB drive), or a FAT12 or FAT16 disk image or block device, read through
// mtools and never written. File names match whatever the case of their letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/files/record_file.hpp"

namespace taviro {

// One name of a folder, or of a listing of an image.
struct DirectoryEntry {
  // The folder it stands in, inside the disk: "" for the top, "CLASSE" or "A/B" below.
  std::string folder;
  // Never empty, "." or "..", and never holding '/' or a control byte (0 to 31, 127).
  std::string name;
  bool is_folder = false;
  // The file's size as an image's listing gives it; 0 for a folder, and where the
  // listing gives no size.
  std::uint64_t size = 0;

  bool operator==(const DirectoryEntry&) const = default;
};

// A file a pass over a disk reads: its name (upper case, as the course writes it) and
// how many of its first bytes.
struct WantedFile {
  std::string name;
  std::size_t limit;
};

// What reading one file of a disk gave.
struct DiskFile {
  enum class Status {
    kRead,        // bytes holds the file's first bytes
    kMissing,     // no file of that name
    kUnreadable,  // there, but it cannot be read (not a file, no permission, ...)
    kTwins,       // two names that differ only in the case of their letters
    kDiskFailed,  // the read was cut short: the disk cannot be read on (reason)
  };
  Status status = Status::kMissing;
  std::vector<std::uint8_t> bytes;
  std::string reason;  // kTwins: the two names; kDiskFailed: why, in French
};

// Asked again and again while a slow drive is read (at least every 10 ms while mtools
// runs): false gives the read up, as Esc does. Empty: nobody watches.
using ReadWatch = std::function<bool()>;

// A folder of the disk that holds a file the top of the disk lacks.
struct SubFolder {
  std::string path;                    // inside the disk, as DirectoryEntry::folder
  std::optional<std::string> as_disk;  // the name to give for it as a disk, if it can be one
};

class Disk {
 public:
  virtual ~Disk() = default;
  // The disk as the user named it (UTF-8).
  virtual const std::string& name() const = 0;
  // Looks at the disk afresh (a floppy may have been changed): the French reason when it
  // cannot be read now. What Open found is read until the next Open or Close.
  virtual std::optional<std::string> Open(const ReadWatch& watch = {}) = 0;
  virtual void Close() {}
  // Ends this look at the disk as Close does, but keeps what Open found for the next Open,
  // which takes it as it is while the disk's name still names the same regular file,
  // unchanged (an image file, not a drive): the check of a disk at start-up is then its
  // first loading's listing. Close lets it go.
  virtual void HoldForNextOpen() { Close(); }
  // Reads these files at once, where that is faster than one by one (an image: one run
  // of mtools for all); ReadFile then gives each from what was read, as it would have
  // read it. A read given up (the watch, a drive that does not answer) is the outcome of
  // the next ReadFile of a file there.
  virtual void ReadAhead(std::span<const WantedFile> /*files*/, const ReadWatch& /*watch*/ = {}) {}
  // The first `limit` bytes of the file of that name (upper case, as the course writes
  // it), whatever the case of the name on the disk.
  virtual DiskFile ReadFile(const std::string& name, std::size_t limit,
                            const ReadWatch& watch = {}) = 0;
  // The names at the top of the disk, as Open found them.
  virtual const std::vector<DirectoryEntry>& entries() const = 0;
  // The least deep folder below the top that holds a file of that name whatever its
  // case; none when there is none (or it cannot be told now).
  virtual std::optional<SubFolder> SubFolderHolding(const std::string& name,
                                                    const ReadWatch& watch = {}) = 0;
};

// A folder: `prefix` is its path with a trailing slash ("./" for the current directory).
class FolderDisk : public Disk {
 public:
  FolderDisk(std::string prefix, std::string shown_name);
  const std::string& name() const override { return name_; }
  std::optional<std::string> Open(const ReadWatch& watch = {}) override;
  void Close() override;
  DiskFile ReadFile(const std::string& name, std::size_t limit,
                    const ReadWatch& watch = {}) override;
  const std::vector<DirectoryEntry>& entries() const override { return entries_; }
  std::optional<SubFolder> SubFolderHolding(const std::string& name,
                                            const ReadWatch& watch = {}) override;

 private:
  std::string prefix_;
  std::string name_;
  DataFolder folder_;  // opened by Open: its files are read through it
  // The folder's names, as Open found them, in the order of AsciiLettersBefore: a name's
  // entries whatever their case are found by one search.
  std::vector<DirectoryEntry> entries_;
};

// mtools' programs, found once in PATH: every image is then read with the same ones.
struct Mtools {
  std::string mdir;
  std::string mtype;
  std::string mcopy;
};
std::optional<Mtools> FindMtools();

// A FAT image or block device, read with mtools (mdir, mtype, mcopy). Open opens it once and
// hands mtools that descriptor, so that one pass reads one file from its listing to its
// last result file, whatever becomes of the name meanwhile. A pass over it runs mtools twice:
// the listing (mdir, which gives the sizes), then one mcopy of the roster and the result
// files the listing shows at most their limit long into a private temporary folder, read
// from there and removed at once; a file longer than its limit is read alone with mtype,
// up to its limit, and so is a file the copy did not give whole.
class ImageDisk : public Disk {
 public:
  ImageDisk(std::string path, Mtools mtools);
  ~ImageDisk() override;
  ImageDisk(const ImageDisk&) = delete;
  ImageDisk& operator=(const ImageDisk&) = delete;

  const std::string& name() const override { return path_; }
  std::optional<std::string> Open(const ReadWatch& watch = {}) override;
  void Close() override;
  void HoldForNextOpen() override;
  void ReadAhead(std::span<const WantedFile> files, const ReadWatch& watch = {}) override;
  DiskFile ReadFile(const std::string& name, std::size_t limit,
                    const ReadWatch& watch = {}) override;
  const std::vector<DirectoryEntry>& entries() const override { return entries_; }
  std::optional<SubFolder> SubFolderHolding(const std::string& name,
                                            const ReadWatch& watch = {}) override;

  // What an image file was when it was listed.
  struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_s = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_s = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileState&) const = default;
  };

 private:
  // True when the name still names the file held open, unchanged since it was listed.
  bool StillNamesTheHeldFile() const;

  std::string path_;
  Mtools mtools_;
  int fd_ = -1;
  bool held_ = false;  // HoldForNextOpen kept the descriptor and listing
  // The image file as it was listed, where its listing may be taken again: a regular file
  // last written more than a second before (a change within the same tick of the file
  // system's clock would leave its times as they were).
  std::optional<FileState> listed_;
  std::vector<DirectoryEntry> entries_;  // the root directory's names and sizes
  // What ReadAhead read, by index in entries_; or why its read was given up.
  std::vector<std::optional<std::vector<std::uint8_t>>> read_ahead_;
  std::optional<std::string> read_ahead_failure_;
};

// How long one run of mdir, mtype or mcopy may take. A floppy in good order gives its listing
// or a result file in a few seconds, spin-up and a few retries of the drive included;
// past half a minute the drive or the file behind the image does not answer.
inline constexpr int kMtoolsTimeLimitSeconds = 30;

// The entries of a listing of `mdir -b` ("::/NAME" a line, a folder's name ending in
// "/"; with -/ the lines of the folders below, "::/SUB/NAME"). A line that is not such a
// line, or whose names hold a control byte, is left out. A pure function of the bytes.
std::vector<DirectoryEntry> ParseMdirListing(std::span<const std::uint8_t> listing);

// The entries of a listing of `mdir -a` (not -b): after its heading, one line an entry,
// its short name and extension in 8 and 3 characters with a blank after each, "<DIR>" or
// its size, its date and time, then, where the entry has one, a blank and its long name.
// The name is the long name, else the short name without its padding (a dot before a
// non-empty extension), as mdir -b would give it. A line of another form (the heading,
// the totals), or whose name holds a control byte, is left out. A pure function of the
// bytes.
std::vector<DirectoryEntry> ParseMdirLongListing(std::span<const std::uint8_t> listing);

// The entries whose name is `name` whatever its case.
std::vector<const DirectoryEntry*> MatchingEntries(const std::vector<DirectoryEntry>& entries,
                                                   const std::string& name);

// "A et B", "A, B et C": the names of the entries, for the words of twins.
std::string JoinedNames(const std::vector<const DirectoryEntry*>& entries);

// True when the bytes open with the boot sector of a FAT12 or FAT16 file system.
bool LooksLikeFat1216(std::span<const std::uint8_t> boot_sector);
// The entries its root directory holds, from a boot sector that LooksLikeFat1216.
std::size_t RootEntriesOf(std::span<const std::uint8_t> boot_sector);
// How many of a disk's first bytes WhatTheBytesSeem looks at.
inline constexpr std::size_t kSignatureBytes = 32774;
// What the first bytes of something that is no FAT12 or FAT16 disk seem to be, in
// French ("un système de fichiers FAT32", "une archive zip", ...), with what to do
// where there is something to do; none when they look like nothing known.
std::optional<std::string> WhatTheBytesSeem(std::span<const std::uint8_t> head, bool block_device);

// The disk a command-line argument names, or the French reason it is none. An image
// needs mtools (none: it is refused with that reason).
std::variant<std::unique_ptr<Disk>, std::string> DiskOfArgument(
    const std::string& path, const std::optional<Mtools>& mtools);

}  // namespace taviro
