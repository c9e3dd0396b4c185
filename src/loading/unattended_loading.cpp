/*
 * Reads the disks one after the other into a single student list, with one record of files read
 * and one tally carried across them all; the first refused disk drops everything gathered so far.
 */
#include "loading/unattended_loading.hpp"

#include "codepage/message_words.hpp"
#include "loading/load_files.hpp"

namespace taviro {

std::variant<DisksRead, std::string> ReadNamedDisks(
    const std::vector<std::unique_ptr<Disk>>& disks) {
  DisksRead read;
  LoadedFiles files_read;
  for (const std::unique_ptr<Disk>& disk : disks) {
    if (const auto reason = disk->Open()) return Quoted(disk->name()) + " : " + *reason;
    const DiskTally tally = PassOverDisk(read.data, *disk, files_read);
    std::optional<std::string> refusal = tally.failure;
    // An unusable roster's words replace the pass's own failure, and they are composed from the
    // disk before it is closed.
    if (tally.roster == RosterOutcome::kUnusable) refusal = RosterRefusalWords(*disk, tally);
    disk->Close();
    if (refusal) return Quoted(disk->name()) + " : " + *refusal;
    read.tally.Add(*disk, tally);
  }
  SortRosterNames(read.data.roster_names);
  return read;
}

std::string ReadSummary(const DisksRead& read) {
  return LoadingSummary(read.tally, static_cast<int>(read.data.count()), SummaryLength::kWhole);
}

}  // namespace taviro
