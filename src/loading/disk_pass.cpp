/*
 * Loads students from a disk and words the result. CourseDiskOfArgument checks that a disk has
 * exactly one roster; PassOverDisk reads that roster, then the numbered result files, handing each
 * to LoadStudent and counting its outcome in a DiskTally. LoadingTally adds up the disks' tallies
 * and LoadingSummary turns them into one French line. The student list and the set of file bytes
 * already read are shared by the passes of one loading, which is how a file met on two disks is
 * recognised.
 */
#include "loading/disk_pass.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <variant>

#include "codepage/message_words.hpp"
#include "models/result_file.hpp"
#include "platform/files/record_file.hpp"

namespace taviro {

namespace {

constexpr int kLastFileNumber = 40;
constexpr const char* kRosterName = "FICGEST.DAT";

bool HoldsResultFiles(const Disk& disk) {
  for (int i = 1; i <= kLastFileNumber; ++i) {
    if (!MatchingEntries(disk.entries(), ResultFileName(i)).empty()) return true;
  }
  return false;
}

// Goes from the most helpful answer to the plainest: a roster in a folder below, then result files
// without a roster, then nothing found. When that folder can itself be given as a disk, the text
// says what to name; otherwise it says that only an image's root is read.
std::string AbsentRosterWords(Disk& disk, const ReadWatch& watch) {
  if (const auto below = disk.SubFolderHolding(kRosterName, watch)) {
    if (below->as_disk) {
      return "ne contient pas de fichier FICGEST.DAT, mais son dossier " + Quoted(below->path) +
             " en contient un : nommez " + Quoted(*below->as_disk);
    }
    return "ne contient pas de fichier FICGEST.DAT à sa racine, mais son dossier " +
           Quoted(below->path) + " en contient un ; TAVIRO ne lit que la racine d'une image";
  }
  if (HoldsResultFiles(disk)) {
    return "contient des fichiers ELEVnn.DAT mais pas de fichier FICGEST.DAT (la liste des "
           "inscrits)";
  }
  return "ne contient pas de fichier FICGEST.DAT";
}

std::string TwinRosterWords(const std::string& names) {
  return "contient deux fichiers FICGEST.DAT, à la casse près (" + names + ")";
}

}  // namespace

// Refused and already loaded files count too, since they are on the disk.
int DiskTally::Found() const {
  int found = 0;
  for (std::size_t i = 0; i < kFileOutcomeCount; ++i) {
    if (i != static_cast<std::size_t>(FileOutcome::kMissing)) found += files[i];
  }
  return found;
}

// With 20 enrolled, 18 accepted and 1 unreadable, one file is missing. The floor of 0 covers a
// disk that holds more files than the roster enrols. A pass that stopped early gives 0, as the
// numbers it did not try may exist.
int DiskTally::Missing() const {
  return tried_all ? std::max(0, enrolled - Found()) : 0;
}

std::string ResultFileName(int number) {
  // Two digits and the terminating null: snprintf would cut a number above 99 to its first two
  // digits.
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string("ELEV") + digits + ".DAT";
}

FileOutcome LoadStudent(StudentData& data, DiskFile file, LoadedFiles& loaded) {
  switch (file.status) {
    case DiskFile::Status::kRead:
      break;
    case DiskFile::Status::kMissing:
      return FileOutcome::kMissing;
    case DiskFile::Status::kTwins:
      return FileOutcome::kTwins;
    default:
      return FileOutcome::kUnreadable;
  }
  // Decoding comes before the set is touched, so a refused file is never remembered: an identical
  // copy is counted as refused again, not as already read.
  auto decoded = DecodeResultFileWithReason(file.bytes);
  if (const auto* refusal = std::get_if<ResultFileRefusal>(&decoded)) {
    return *refusal == ResultFileRefusal::kNoStudent ? FileOutcome::kNoStudent
                                                     : FileOutcome::kTooShort;
  }
  // The insertion is both the test and the record: second is false when the same bytes are already
  // in the set, and the decoded student is then dropped. The bytes are moved, so nothing may read
  // file.bytes after this.
  if (!loaded.insert(std::move(file.bytes)).second) return FileOutcome::kAlreadyLoaded;
  data.students.push_back(std::get<Student>(std::move(decoded)));
  return FileOutcome::kAccepted;
}

DiskTally PassOverDisk(StudentData& data, Disk& disk, LoadedFiles& loaded,
                       const DiskPassHooks& hooks) {
  DiskTally tally;
  const std::size_t roster_limit = static_cast<std::size_t>(kRosterRecords) * kRecordSize;
  const std::size_t file_limit = static_cast<std::size_t>(kResultFileRecords) * kRecordSize;
  // An image reads the roster and the result files in one go; a folder, each as it is
  // read.
  std::vector<WantedFile> wanted = {{kRosterName, roster_limit}};
  for (int i = 1; i <= kLastFileNumber; ++i) wanted.push_back({ResultFileName(i), file_limit});
  disk.ReadAhead(wanted, hooks.watch);
  DiskFile roster = disk.ReadFile(kRosterName, roster_limit, hooks.watch);
  // Stays empty when the roster could not be read or decoded, which keeps that case apart from a
  // roster that enrols 0.
  std::optional<int> enrolled;
  switch (roster.status) {
    case DiskFile::Status::kRead:
      enrolled = DecodeRoster(roster.bytes);
      if (!enrolled) tally.roster_refusal = RosterRefusal::kTooShort;
      break;
    case DiskFile::Status::kMissing:
      tally.roster_refusal = RosterRefusal::kAbsent;
      break;
    case DiskFile::Status::kUnreadable:
      tally.roster_refusal = RosterRefusal::kUnreadable;
      break;
    case DiskFile::Status::kTwins:
      tally.roster_refusal = RosterRefusal::kTwins;
      tally.roster_twins = roster.reason;
      break;
    case DiskFile::Status::kDiskFailed:
      tally.roster_refusal = RosterRefusal::kDiskFailed;
      tally.failure = roster.reason;
      break;
  }
  tally.roster = !enrolled        ? RosterOutcome::kUnusable
                 : *enrolled <= 0 ? RosterOutcome::kNobodyEnrolled
                                  : RosterOutcome::kEnrolled;
  if (enrolled) tally.enrolled = *enrolled;
  // Called for an unusable or empty roster as well, before the pass returns.
  if (hooks.roster_read) hooks.roster_read(tally.roster);
  if (tally.roster != RosterOutcome::kEnrolled) return tally;

  int accepted = 0;
  bool go_on = true;
  int i = 1;
  // At least one student is enrolled here, so the first file is always tried. Refused files do not
  // count towards the number enrolled, so the loop goes on past them to later numbers.
  do {
    DiskFile file =
        disk.ReadFile(wanted[static_cast<std::size_t>(i)].name, file_limit, hooks.watch);
    // Returns before the file is counted. Students already accepted from this disk stay in the
    // list, and tried_all stays false, so Missing() reports 0.
    if (file.status == DiskFile::Status::kDiskFailed) {
      tally.failure = std::move(file.reason);
      return tally;
    }
    const FileOutcome outcome = LoadStudent(data, std::move(file), loaded);
    ++tally.files[static_cast<std::size_t>(outcome)];
    if (outcome == FileOutcome::kAccepted) {
      // LoadStudent has just appended this student, so back() is the one the file gave.
      data.students.back().source = {disk.name(), wanted[static_cast<std::size_t>(i)].name};
      data.roster_names.push_back(RosterEntry(data.students.back().name));
      ++accepted;
    }
    if (hooks.file_read) go_on = hooks.file_read(outcome);
    ++i;
  } while (accepted != *enrolled && go_on && i <= kLastFileNumber);
  // The loop has three ways out; ruling out a stop by the hook and a full count leaves only the
  // end of the numbers. With 25 enrolled and 23 accepted after file 40 this is true; with the 25th
  // accepted at file 27 it is false, whatever gaps came before.
  tally.tried_all = go_on && accepted != *enrolled;
  return tally;
}

std::string RosterRefusalWords(Disk& disk, const DiskTally& tally, const ReadWatch& watch) {
  switch (tally.roster_refusal) {
    case RosterRefusal::kAbsent:
      return AbsentRosterWords(disk, watch);
    case RosterRefusal::kTwins:
      return TwinRosterWords(tally.roster_twins);
    case RosterRefusal::kTooShort:
      return "a un fichier FICGEST.DAT trop court";
    case RosterRefusal::kDiskFailed:
      return tally.failure.value_or("lecture interrompue");
    default:
      return "a un fichier FICGEST.DAT illisible";
  }
}

std::variant<std::unique_ptr<Disk>, std::string> CourseDiskOfArgument(
    const std::string& path, const std::optional<Mtools>& mtools) {
  auto made = DiskOfArgument(path, mtools);
  if (auto* reason = std::get_if<std::string>(&made)) return std::move(*reason);
  // Refers to the disk that made owns, so made must stay in place until it is returned.
  Disk& disk = *std::get<std::unique_ptr<Disk>>(made);
  if (auto reason = disk.Open()) return std::move(*reason);
  const std::vector<const DirectoryEntry*> rosters = MatchingEntries(disk.entries(), kRosterName);
  std::optional<std::string> refusal;
  // More than one match means names that differ only in case, and nothing tells which is the
  // course's roster.
  if (rosters.empty()) refusal = AbsentRosterWords(disk, {});
  if (rosters.size() > 1) refusal = TwinRosterWords(JoinedNames(rosters));
  if (refusal) return std::move(*refusal);
  // The first loading follows at once: it takes this listing rather than list again.
  disk.HoldForNextOpen();
  return made;
}

void LoadingTally::Add(const Disk& disk, const DiskTally& tally) {
  ++disks;
  if (tally.roster == RosterOutcome::kNobodyEnrolled) ++disks_without_enrolment;
  for (std::size_t i = 0; i < kFileOutcomeCount; ++i) files[i] += tally.files[i];
  // Keeps only disks with a positive shortfall, so LoadingSummary can add up enrolled - found
  // without negative terms.
  if (tally.Missing() > 0) short_disks.push_back({disk.name(), tally.Found(), tally.enrolled});
}

std::string LoadingSummary(const LoadingTally& tally, int students, SummaryLength length) {
  const bool whole = length == SummaryLength::kWhole;
  const bool shortest = length == SummaryLength::kShortest;
  std::string text = Counted(students, "élève lu", "élèves lus") + " sur " +
                     Counted(tally.disks, "disque", "disques");
  if (tally.disks_without_enrolment > 0) {
    text += " (" + Counted(tally.disks_without_enrolment, "sans inscrit", "sans inscrit") + ")";
  }
  struct Refusal {
    FileOutcome outcome;
    const char* one;
    const char* many;
  };
  // Missing, already loaded and accepted files are left out because they are not refusals; the
  // order here is that of the reasons in the text. Three unreadable files and one too short give 4
  // refused, with the reasons "3 illisibles, 1 trop court" shown only at full length.
  const Refusal refusals[] = {
      {FileOutcome::kUnreadable, "illisible", "illisibles"},
      {FileOutcome::kTooShort, "trop court", "trop courts"},
      {FileOutcome::kNoStudent, "sans élève", "sans élève"},
      {FileOutcome::kTwins, "nom en double", "noms en double"},
  };
  std::string reasons;
  int refused = 0;
  for (const Refusal& r : refusals) {
    const int n = tally.Count(r.outcome);
    if (n == 0) continue;
    refused += n;
    reasons += (reasons.empty() ? "" : ", ") + Counted(n, r.one, r.many);
  }
  if (refused == 0) {
    text += " ; aucun fichier refusé";
  } else {
    text += " ; " + Counted(refused, "fichier refusé", "fichiers refusés");
    if (whole) text += " (" + reasons + ")";
  }
  if (const int again = tally.Count(FileOutcome::kAlreadyLoaded); again > 0) {
    text += " ; " + (shortest
                         ? Counted(again, "déjà lu", "déjà lus")
                         : Counted(again, "fichier déjà lu, ignoré", "fichiers déjà lus, ignorés"));
  }
  // Sums the shortfalls per disk: 18 files for 20 enrolled and 9 for 10 make 3 missing. A disk
  // with files to spare does not offset another's gap.
  int missing = 0;
  std::string short_disks;
  for (const LoadingTally::ShortDisk& d : tally.short_disks) {
    missing += d.enrolled - d.found;
    short_disks += (short_disks.empty() ? "" : ", ") + Quoted(d.name) + " : " +
                   Counted(d.found, "fichier", "fichiers") + " pour " +
                   Counted(d.enrolled, "inscrit", "inscrits");
  }
  if (missing > 0) {
    text += " ; " + (shortest ? Counted(missing, "manquant", "manquants")
                              : Counted(missing, "fichier manquant", "fichiers manquants"));
    if (whole) text += " (" + short_disks + ")";
  }
  return text;
}

}  // namespace taviro
