/*
 * Loads students from one disk and tallies what became of each file tried. PassOverDisk reads the
 * roster first, as its count decides whether a result file is opened at all and when to stop;
 * LoadStudent then takes a file through reading, decoding and the duplicate check. Passing the
 * same `loaded` to several passes lets a copy on a later disk be recognised.
 */
#include "data/disk_pass.hpp"

#include <cstdio>
#include <optional>
#include <variant>

#include "data/result_file.hpp"
#include "platform/record_file.hpp"

namespace taviro {

namespace {

constexpr int kLastFileNumber = 40;

}  // namespace

std::string ResultFileName(int number) {
  // Two digits and the terminating zero: snprintf would cut a number above 99.
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string("ELEV") + digits + ".DAT";
}

FileOutcome LoadStudent(StudentData& data, Disk& disk, const std::string& name,
                        LoadedFiles& loaded) {
  auto bytes = disk.ReadFile(name, static_cast<std::size_t>(kResultFileRecords) * kRecordSize);
  // An empty result does not say why, so Holds tells a file that is there from one that is not.
  if (!bytes) return disk.Holds(name) ? FileOutcome::kUnreadable : FileOutcome::kMissing;
  auto decoded = DecodeResultFileWithReason(*bytes);
  if (const auto* refusal = std::get_if<ResultFileRefusal>(&decoded)) {
    return *refusal == ResultFileRefusal::kNoStudent ? FileOutcome::kNoStudent
                                                     : FileOutcome::kTooShort;
  }
  // Only a file that decoded is remembered, and its bytes are moved into the set, so `bytes` is
  // not to be used after this.
  if (!loaded.insert(std::move(*bytes)).second) return FileOutcome::kAlreadyLoaded;
  data.students.push_back(std::get<Student>(std::move(decoded)));
  return FileOutcome::kAccepted;
}

DiskTally PassOverDisk(StudentData& data, Disk& disk, LoadedFiles& loaded,
                       const DiskPassHooks& hooks) {
  DiskTally tally;
  const auto roster =
      disk.ReadFile("FICGEST.DAT", static_cast<std::size_t>(kRosterRecords) * kRecordSize);
  const std::optional<int> enrolled = roster ? DecodeRoster(*roster) : std::nullopt;
  tally.roster = !enrolled        ? RosterOutcome::kUnusable
                 : *enrolled <= 0 ? RosterOutcome::kNobodyEnrolled
                                  : RosterOutcome::kEnrolled;
  if (hooks.roster_read) hooks.roster_read(tally.roster);
  if (tally.roster != RosterOutcome::kEnrolled) return tally;

  int accepted = 0;
  bool go_on = true;
  int i = 1;
  do {
    const FileOutcome outcome = LoadStudent(data, disk, ResultFileName(i), loaded);
    ++tally.files[static_cast<std::size_t>(outcome)];
    // With 2 enrolled and ELEV02.DAT missing, the pass goes on to ELEV03.DAT: only accepted files
    // count towards the roster.
    if (outcome == FileOutcome::kAccepted) ++accepted;
    if (hooks.file_read) go_on = hooks.file_read(outcome);
    ++i;
  } while (accepted != *enrolled && go_on && i <= kLastFileNumber);
  return tally;
}

}  // namespace taviro
