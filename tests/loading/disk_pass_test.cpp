// One pass over a disk with no screen: what becomes of each result file.
#include "loading/disk_pass.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "disk_writer.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

// Why each file of a disk is refused, for the summary; a number with no file is not a
// refusal.
TEST(DiskPassTest, CountsEachFileByWhatBecameOfIt) {
  testing::TempDir dir;
  disk::Disk d;
  d.roster_count = 9;
  for (int n = 1; n <= 3; ++n) {
    disk::StudentFile s;
    s.number = n;
    s.surname = "S" + std::to_string(n);
    s.sex = n == 3 ? ' ' : 'M';  // file 3 holds no student
    d.students.push_back(s);
  }
  disk::WriteDisk(d, dir.path());
  // File 4 too short for its identity, file 5 a folder in a file's place.
  dir.Write("ELEV04.DAT", std::string(200, 'x'));
  std::filesystem::create_directory(dir.File("ELEV05.DAT"));
  FolderDisk disk(dir.path(), dir.path());
  ASSERT_FALSE(disk.Open());
  StudentData data;
  LoadedFiles loaded;
  std::vector<FileOutcome> seen;
  const DiskTally tally = PassOverDisk(data, disk, loaded,
                                       {nullptr,
                                        [&](FileOutcome o) {
                                          seen.push_back(o);
                                          return true;
                                        },
                                        {}});
  EXPECT_EQ(tally.roster, RosterOutcome::kEnrolled);
  ASSERT_EQ(seen.size(), 40u);
  EXPECT_EQ(seen[0], FileOutcome::kAccepted);
  EXPECT_EQ(seen[1], FileOutcome::kAccepted);
  EXPECT_EQ(seen[2], FileOutcome::kNoStudent);
  EXPECT_EQ(seen[3], FileOutcome::kTooShort);
  EXPECT_EQ(seen[4], FileOutcome::kUnreadable);
  EXPECT_EQ(seen[5], FileOutcome::kMissing);
  EXPECT_EQ(tally.Count(FileOutcome::kMissing), 35);
  EXPECT_EQ(data.count(), 2u);

  // A hook that says stop ends the pass after that file.
  StudentData again;
  LoadedFiles none;
  int files = 0;
  PassOverDisk(again, disk, none, {nullptr, [&](FileOutcome) { return ++files < 2; }, {}});
  EXPECT_EQ(files, 2);
  EXPECT_EQ(again.count(), 2u);
}

}  // namespace
}  // namespace taviro
