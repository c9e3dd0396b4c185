// One pass over a disk with no screen: the roster's count, the result files ELEV01.DAT to
// ELEV40.DAT in order, the files refused and the files already read. The " Fichiers "
// command shows it on the screen; the export runs it from a script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/student.hpp"
#include "platform/disk.hpp"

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
// read it needs, or holds no student.
enum class FileOutcome { kMissing, kUnreadable, kTooShort, kNoStudent, kAlreadyLoaded, kAccepted };
inline constexpr std::size_t kFileOutcomeCount = 6;

enum class RosterOutcome { kUnusable, kNobodyEnrolled, kEnrolled };

struct DiskTally {
  RosterOutcome roster = RosterOutcome::kUnusable;
  std::array<int, kFileOutcomeCount> files{};  // indexed by FileOutcome

  int Count(FileOutcome outcome) const { return files[static_cast<std::size_t>(outcome)]; }
};

// What the caller does along the pass; either may be empty.
struct DiskPassHooks {
  // Once the roster is read, before any result file.
  std::function<void(RosterOutcome)> roster_read;
  // After each result file; false ends the pass there.
  std::function<bool(FileOutcome)> file_read;
};

// "ELEV" and the number in two digits, ".DAT".
std::string ResultFileName(int number);
// Reads one result file; an accepted student is appended to the list. Any other outcome
// leaves nothing.
FileOutcome LoadStudent(StudentData& data, Disk& disk, const std::string& name,
                        LoadedFiles& loaded);
// Reads the roster of a disk that Open found readable, then its result files from 1 until
// as many students as the roster enrols are accepted, or after file 40.
DiskTally PassOverDisk(StudentData& data, Disk& disk, LoadedFiles& loaded,
                       const DiskPassHooks& hooks = {});

}  // namespace taviro
