#include "loading/unattended_loading.hpp"

#include "loading/load_files.hpp"

namespace taviro {

namespace {

std::string Quoted(const std::string& text) {
  return "« " + text + " »";
}

}  // namespace

std::variant<DisksRead, std::string> ReadNamedDisks(
    const std::vector<std::unique_ptr<Disk>>& disks) {
  DisksRead read;
  LoadedFiles files_read;
  DiskPassHooks hooks;
  // The roster name table, as the loading on the screen fills it.
  hooks.file_read = [&read](FileOutcome outcome) {
    if (outcome == FileOutcome::kAccepted) {
      read.data.roster_names.push_back(RosterEntry(read.data.students.back().name));
    }
    return true;
  };
  for (const std::unique_ptr<Disk>& disk : disks) {
    if (const auto reason = disk->Open()) return Quoted(disk->name()) + " : " + *reason;
    const DiskTally tally = PassOverDisk(read.data, *disk, files_read, hooks);
    std::optional<std::string> refusal = tally.failure;
    if (tally.roster == RosterOutcome::kUnusable) refusal = RosterRefusalWords(*disk, tally);
    disk->Close();
    if (refusal) return Quoted(disk->name()) + " : " + *refusal;
    read.tally.Add(*disk, tally);
  }
  SortRosterNames(read.data.roster_names);
  return read;
}

}  // namespace taviro
