// One pass over a disk with no screen: the roster's count, the result files ELEV01.DAT to
// ELEV40.DAT in order, the files refused and the files already read. The " Fichiers "
// command shows it on the screen; the export runs it from a script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "models/student.hpp"
#include "platform/files/disk.hpp"

namespace taviro {

// The result files read so far in one loading: a file identical to one of them is the
// same student read twice (the same disk given or inserted twice). Ordered, so that a
// loading of many disks looks a file up without comparing it with every file before.
struct FileBytesBefore {
  bool operator()(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return !a.empty() && std::memcmp(a.data(), b.data(), a.size()) < 0;
  }
};
using LoadedFiles = std::set<std::vector<std::uint8_t>, FileBytesBefore>;

// What became of one result file. A number with no file on the disk is missing, not
// refused; a file that is there is refused when it cannot be read, is too short for a
// read it needs, holds no student, or shares its name with another file but for the
// case of its letters (which of the two is the student's cannot be told).
enum class FileOutcome {
  kMissing,
  kUnreadable,
  kTooShort,
  kNoStudent,
  kTwins,
  kAlreadyLoaded,
  kAccepted
};
inline constexpr std::size_t kFileOutcomeCount = 7;

enum class RosterOutcome { kUnusable, kNobodyEnrolled, kEnrolled };

// Why a roster is unusable.
enum class RosterRefusal { kNone, kAbsent, kUnreadable, kTooShort, kTwins, kDiskFailed };

struct DiskTally {
  RosterOutcome roster = RosterOutcome::kUnusable;
  RosterRefusal roster_refusal = RosterRefusal::kNone;
  std::string roster_twins;                    // kTwins: the names on the disk
  int enrolled = 0;                            // the roster's number, when it was read
  std::array<int, kFileOutcomeCount> files{};  // indexed by FileOutcome
  // The pass was cut short (Esc during a read, a drive that does not answer): the
  // French reason the disk could not be read on.
  std::optional<std::string> failure;
  // The pass tried every number without finding as many students as the roster enrols.
  bool tried_all = false;

  int Count(FileOutcome outcome) const { return files[static_cast<std::size_t>(outcome)]; }
  // The result files there, whatever became of them.
  int Found() const;
  // How many result files fewer than the roster announces the disk holds: 0 unless the
  // pass tried every number.
  int Missing() const;
};

// What the caller does along the pass; each may be empty.
struct DiskPassHooks {
  // Once the roster is read, before any result file.
  std::function<void(RosterOutcome)> roster_read;
  // After each result file; false ends the pass there.
  std::function<bool(FileOutcome)> file_read;
  // While a slow drive is read; false gives the read up and fails the pass.
  ReadWatch watch;
};

// "ELEV" and the number in two digits, ".DAT".
std::string ResultFileName(int number);
// What one result file read from a disk gives: an accepted student is appended to the
// list. Any other outcome leaves nothing. A read cut short is not a file's outcome: the
// pass ends on it before.
FileOutcome LoadStudent(StudentData& data, DiskFile file, LoadedFiles& loaded);
// Reads the roster of a disk that Open found readable, then its result files from 1 until
// as many students as the roster enrols are accepted, or after file 40. Each student
// accepted gets his source and his entry in the roster name table (sorted by the caller
// once every disk is read).
DiskTally PassOverDisk(StudentData& data, Disk& disk, LoadedFiles& loaded,
                       const DiskPassHooks& hooks = {});

// Why the roster of a disk is unusable, in words the user can act on, after " Disque
// NAME : " or "« NAME » : " (the disk is their subject). Where the roster is absent, the
// disk is looked at again: a roster in a folder below is named.
std::string RosterRefusalWords(Disk& disk, const DiskTally& tally, const ReadWatch& watch = {});

// The disk a DISK argument names, opened once to see that it holds a course's roster; or
// the French reason it cannot be loaded. What that look found is held for the disk's
// next Open (the first loading), and let go by its Close.
std::variant<std::unique_ptr<Disk>, std::string> CourseDiskOfArgument(
    const std::string& path, const std::optional<Mtools>& mtools);

// What the loading of several disks read, for its summary.
struct LoadingTally {
  struct ShortDisk {
    std::string name;
    int found;
    int enrolled;
  };
  int disks = 0;
  int disks_without_enrolment = 0;
  std::array<int, kFileOutcomeCount> files{};
  std::vector<ShortDisk> short_disks;  // disks with fewer result files than enrolled

  void Add(const Disk& disk, const DiskTally& tally);
  int Count(FileOutcome outcome) const { return files[static_cast<std::size_t>(outcome)]; }
};

// How much a summary says: all of it (the export's line), or less, to fit a row.
enum class SummaryLength {
  kWhole,           // why the files were refused, which disks lack files
  kWithoutReasons,  // the counts only
  kShortest,        // "3 déjà lus", "1 manquant"
};
// "26 élèves lus sur 2 disques ; aucun fichier refusé", then the files already read and
// the files missing, without a final stop.
std::string LoadingSummary(const LoadingTally& tally, int students, SummaryLength length);

}  // namespace taviro
