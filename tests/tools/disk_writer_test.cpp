// The disk writer and its text format, and the round trip from a description through
// the written files to the program's reader.
#include "disk_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "codepage/cp850.hpp"
#include "models/result_file.hpp"
#include "platform/files/record_file.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using disk::Disk;
using disk::StudentFile;

// Reads in binary so that the bytes arrive unchanged, which the comparison of .DAT files needs. A
// file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes up from tests/tools/ to the root of the source tree by way of __FILE__, so the tests need
// the sources in place where they were compiled.
std::filesystem::path DemoDescription(const char* name) {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
         "demo" / name;
}

// Needs at most 15 bytes: the subtraction is unsigned and would wrap for a longer text. The parser
// holds names to that length.
std::string Padded(const std::string& text) {
  return text + std::string(15 - text.size(), ' ');
}

// The student the program must read from the file the description gives.
void ExpectReadAsDescribed(const Student& got, const StudentFile& want) {
  SCOPED_TRACE("file " + std::to_string(want.number));
  // The reader gives both names as one 30-character string, the first name starting at position 15
  // with the padding kept.
  EXPECT_EQ(got.name, Padded(want.surname) + Padded(want.first_name));
  EXPECT_EQ(got.sex, want.sex);
  EXPECT_EQ(got.birth_year, want.birth_year);
  EXPECT_EQ(got.csp, want.csp);
  EXPECT_EQ(got.school_level, want.school_level);
  EXPECT_EQ(got.plan, want.plan);
  EXPECT_EQ(got.half_plan, want.half_plan);
  EXPECT_EQ(got.last_series, want.last_series);
  // Such a student must read as having no sessions in any series, so the comparisons below do not
  // apply to him.
  if (want.no_results) {
    for (Series s : kAllSeries) EXPECT_EQ(got.Sessions(s), 0u);
    return;
  }
  // The sizes are asserted, here and for the other series, because the loops index both vectors; a
  // mismatch leaves this function but the caller goes on to the next student.
  ASSERT_EQ(got.results_t.size(), want.t.size());
  for (std::size_t k = 0; k < want.t.size(); ++k) {
    EXPECT_EQ(got.results_t[k].speed, want.t[k].speed);
    EXPECT_EQ(got.results_t[k].comprehension, want.t[k].comprehension);
    EXPECT_EQ(got.results_t[k].efficiency, want.t[k].efficiency);
    // The description gives no weighted value, so the expected one is computed from its efficiency
    // and weighting with the program's own function.
    EXPECT_EQ(got.results_t[k].weighted_efficiency,
              WeightedEfficiency(static_cast<std::uint16_t>(want.t[k].efficiency),
                                 static_cast<std::uint8_t>(want.t[k].weighting)));
  }
  ASSERT_EQ(got.results_a.size(), want.a.size());
  for (std::size_t k = 0; k < want.a.size(); ++k) {
    EXPECT_EQ(got.results_a[k].speed, want.a[k].speed);
    EXPECT_EQ(got.results_a[k].score, want.a[k].score);
  }
  ASSERT_EQ(got.results_b.size(), want.b.size());
  for (std::size_t k = 0; k < want.b.size(); ++k) EXPECT_EQ(got.results_b[k].speed, want.b[k]);
  // The whole series C block is absent when there are no C sessions, even if the description gives
  // error counts.
  ASSERT_EQ(got.results_c.has_value(), !want.c.empty());
  if (got.results_c) {
    const SeriesCBlock& c = *got.results_c;
    EXPECT_EQ(c.not_seen, want.c_errors[0]);
    EXPECT_EQ(c.same_beginning, want.c_errors[1]);
    EXPECT_EQ(c.same_middle, want.c_errors[2]);
    EXPECT_EQ(c.same_end, want.c_errors[3]);
    EXPECT_EQ(c.no_resemblance, want.c_errors[4]);
    ASSERT_EQ(c.first_result.size(), want.c.size());
    for (std::size_t k = 0; k < want.c.size(); ++k) {
      EXPECT_EQ(c.first_result[k].speed, want.c[k].speed);
      EXPECT_EQ(c.first_result[k].errors, want.c[k].errors);
    }
  }
  ASSERT_EQ(got.results_d.size(), want.d.size());
  for (std::size_t k = 0; k < want.d.size(); ++k) {
    EXPECT_EQ(got.results_d[k].percentage, want.d[k]);
  }
  ASSERT_EQ(got.results_e.size(), want.e.size());
  for (std::size_t k = 0; k < want.e.size(); ++k) {
    EXPECT_EQ(got.results_e[k].score, want.e[k].score);
    EXPECT_EQ(got.results_e[k].author_percentage, want.e[k].author_percentage);
  }
  // Without E sessions the reader is expected to report tolerance as on, whatever the description
  // says.
  EXPECT_EQ(got.spelling_tolerance, want.e.empty() || want.spelling_tolerance);
  ASSERT_EQ(got.results_f.size(), want.f.size());
  for (std::size_t k = 0; k < want.f.size(); ++k) {
    // The writer stores F speeds as 16-bit words, but the value read back is the low byte: 300
    // would come back as 44.
    EXPECT_EQ(got.results_f[k].speed, want.f[k] % 256);
  }
}

class DemoDiskTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoDiskTest, ReadsBackAsDescribed) {
  const Disk disk = disk::ParseDisk(ReadText(DemoDescription(GetParam())));
  // The reader's session counts are compared with the description's below, so the description must
  // first agree with its own progress fields.
  EXPECT_TRUE(disk::ProgressMismatches(disk).empty());
  testing::TempDir dir;
  disk::WriteDisk(disk, dir.path());

  const auto roster = ReadRecordFile(dir.File("FICGEST.DAT"), kRosterRecords);
  ASSERT_TRUE(roster);
  EXPECT_EQ(DecodeRoster(*roster), disk.RosterCount());
  for (const StudentFile& want : disk.students) {
    char name[16];
    // The name is spelled out here instead of being taken from the writer, so a change in the
    // writer's naming makes this test fail.
    std::snprintf(name, sizeof name, "ELEV%02d.DAT", want.number);
    const auto bytes = ReadRecordFile(dir.File(name), kResultFileRecords);
    ASSERT_TRUE(bytes);
    const auto got = DecodeResultFile(*bytes);
    ASSERT_TRUE(got) << name;
    ExpectReadAsDescribed(*got, want);
  }
}

// The build wrote the demo disks with mkdisk from the same descriptions.
TEST_P(DemoDiskTest, TheBuiltDiskIsTheDescribedOne) {
  const std::string stem = std::filesystem::path(GetParam()).stem().string();
  const std::filesystem::path built = std::filesystem::path(TAVIRO_DEMO_DIR) / stem;
  testing::TempDir dir;
  disk::WriteDisk(disk::ParseDisk(ReadText(DemoDescription(GetParam()))), dir.path());
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  // The comparison runs both ways: this loop finds files the built disk has in excess, the next
  // one finds files it lacks or holds with other bytes. A lacking file reads as empty and so
  // differs from the written one.
  for (const auto& entry : std::filesystem::directory_iterator(built)) {
    EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
  }
  for (const std::string& name : names) {
    EXPECT_EQ(ReadText(built / name), ReadText(dir.File(name))) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDiskTest, ::testing::Values("disk1.txt", "disk2.txt"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the ".txt" has to go.
                           return std::filesystem::path(param_info.param).stem().string();
                         });

// Disk 1 shows the whole course: every stage, every series, every kind of student.
TEST(DemoDiskTest, FirstDiskCoversTheCourse) {
  const Disk disk = disk::ParseDisk(ReadText(DemoDescription("disk1.txt")));
  EXPECT_GE(disk.students.size(), 18u);
  std::set<int> plans, years, csps, levels;
  std::set<char> sexes;
  int no_results = 0, no_tolerance = 0, accented = 0;
  std::size_t t = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  for (const StudentFile& s : disk.students) {
    plans.insert(s.plan);
    years.insert(s.birth_year);
    csps.insert(s.csp);
    levels.insert(s.school_level);
    sexes.insert(s.sex);
    no_results += s.no_results;
    // Counts a student with tolerance off only if he has E sessions, since without them the
    // setting does not show when the file is read.
    no_tolerance += !s.spelling_tolerance && !s.e.empty();
    // Names are already in code page 850, where accented letters lie at 128 and above. The cast
    // matters where char is signed, as those bytes would be negative and never counted.
    for (char ch : s.surname + s.first_name) accented += static_cast<unsigned char>(ch) >= 128;
    t += s.t.size(), a += s.a.size(), b += s.b.size(), c += s.c.size();
    d += s.d.size(), e += s.e.size(), f += s.f.size();
  }
  EXPECT_TRUE(plans.count(0) && plans.count(13));
  EXPECT_GE(years.size(), 5u);
  EXPECT_GE(csps.size(), 5u);
  EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(sexes, (std::set<char>{'F', 'M'}));
  EXPECT_EQ(no_results, 1);
  EXPECT_GE(no_tolerance, 1);
  EXPECT_GT(accented, 0);
  for (std::size_t n : {t, a, b, c, d, e, f}) EXPECT_GT(n, 0u);
}

TEST(ParseDiskTest, ReadsABlock) {
  const Disk disk = disk::ParseDisk(
      "roster 12   # more enrolled than written\n"
      "student 3\n"
      "name   Lefèvre\n"
      "first  Jean Luc\n"
      "sex    F\n"
      "born   1975\n"
      "csp    4\n"
      "level  2\n"
      "tolerance no\n"
      "T      90/15/50/75 80/20/60/120\n"
      "A      4/42\n"
      "A      5/50\n"
      "errors 1 2 3 4 5\n"
      "\n"
      "student\n"
      "name   Roux\n"
      "noresults\n");
  // The roster line wins over the number of blocks: 12 enrolled, two described.
  EXPECT_EQ(disk.RosterCount(), 12);
  ASSERT_EQ(disk.students.size(), 2u);
  const StudentFile& s = disk.students[0];
  EXPECT_EQ(s.number, 3);
  EXPECT_EQ(s.surname, Cp("Lefèvre"));
  EXPECT_EQ(s.first_name, "Jean Luc");
  EXPECT_EQ(s.sex, 'F');
  // Years are kept as an offset from 1900.
  EXPECT_EQ(s.birth_year, 75);
  EXPECT_EQ(s.csp, 4);
  EXPECT_EQ(s.school_level, 2);
  EXPECT_FALSE(s.spelling_tolerance);
  ASSERT_EQ(s.t.size(), 2u);
  // The values of a T session come in the order weighting, speed, comprehension, efficiency, so
  // 80/20/60/120 has speed 20.
  EXPECT_EQ(s.t[1].weighting, 80);
  EXPECT_EQ(s.t[1].speed, 20);
  EXPECT_EQ(s.t[1].comprehension, 60);
  EXPECT_EQ(s.t[1].efficiency, 120);
  ASSERT_EQ(s.a.size(), 2u);  // lines of a series add up
  EXPECT_EQ(s.a[1].score, 50);
  EXPECT_EQ(s.c_errors, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(disk.students[1].number, 4);  // the next number
  EXPECT_TRUE(disk.students[1].no_results);
}

// The sessions can be generated only when the block ends, because plan, half and last stand below
// the trends here.
TEST(ParseDiskTest, TrendTakesItsLengthFromTheProgressGivenAfterIt) {
  const Disk disk = disk::ParseDisk(
      "student\nname X\n"
      "A from 4/40 to 10/100\n"
      "D from 50 to 90 jitter 20\n"
      "plan 2\nhalf 1\nlast D\n");  // A 5 sessions, D 5
  const StudentFile& s = disk.students[0];
  ASSERT_EQ(s.a.size(), 5u);
  EXPECT_EQ(s.a.front().speed, 4);
  EXPECT_EQ(s.a.front().score, 40);
  // The third of five sessions lies halfway: 4 + (10 - 4) * 0.5 = 7.
  EXPECT_EQ(s.a[2].speed, 7);
  EXPECT_EQ(s.a.back().speed, 10);
  EXPECT_EQ(s.a.back().score, 100);
  ASSERT_EQ(s.d.size(), 5u);
  // With a jitter of 20 the five values come out as 40, 60, 84, 77 and 100. The first is 50 less a
  // full 20 percent; the last would be 90 + 14.4 = 104.4 and is cut to 100.
  for (int v : s.d) {
    EXPECT_GE(v, 40);
    EXPECT_LE(v, 100);  // a percentage is never pushed past 100
  }
  EXPECT_EQ(disk::ProgressMismatches(disk).size(), 5u);  // T, B, C, E, F not given
}

TEST(ParseDiskTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  // Errors in a single line name that line. Those that show only once the block is complete, such
  // as a value too large for its byte or too many sessions, name the "student" line, hence the 1
  // for "C 300/1".
  const Case cases[] = {
      {"name X\n", 1},                                // before any student
      {"student\nname X\nsexe M\n", 3},               // unknown keyword
      {"student\nname X\nsex H\n", 3},                // not M or F
      {"student\nname ABCDEFGHIJKLMNOP\n", 2},        // 16 characters
      {"student\nname X\nborn 75\n", 3},              // a four-digit year
      {"student\nname X\nA 4/40/3\n", 3},             // three values for A
      {"student\nname X\nC 300/1\n", 1},              // C speed +32 past a byte
      {"student\nname X\nlast Z\n", 3},               // not a series letter
      {"roster 100\n", 1},                            // two digits at most
      {"student\nname X\nT from 1/2/3/4\n", 3},       // no "to"
      {"student 41\nname X\n", 1},                    // file numbers 1 to 40
      {"student 40\nname X\nstudent\nname Y\n", 3},   // the one after 40
      {"student 2\nname X\nstudent 2\nname Y\n", 3},  // a number twice
      {"student\nname X\nplan 13\nhalf 2\nlast F\nA from 1/1 to 2/2\n", 1},  // 28 > 26
  };
  for (const Case& c : cases) {
    try {
      disk::ParseDisk(c.text);
      // Records a failure without ending the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const disk::DescriptionError& e) {
      EXPECT_EQ(e.line, c.line) << c.text << ": " << e.what();
    }
  }
}

// Writes three students, then only number 2 to the same place. Files 1 and 3 must go, and the
// marker left by the first write is what allows the second.
TEST(WriteDiskTest, ReplacesTheResultFilesOfTheDirectory) {
  testing::TempDir dir;
  Disk first;
  for (int n = 1; n <= 3; ++n) {
    StudentFile s;
    s.number = n;
    s.surname = "S" + std::to_string(n);
    first.students.push_back(s);
  }
  // Neither "sub" nor "sub/disk" exists yet, so this also checks that the writer creates the whole
  // path.
  disk::WriteDisk(first, dir.path() + "sub/disk/");
  Disk second;
  second.students.push_back(first.students[1]);
  disk::WriteDisk(second, dir.path() + "sub/disk/");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "sub/disk/")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"FICGEST.DAT", "ELEV02.DAT", ".mkdisk"}));
  const auto roster = ReadRecordFile(dir.path() + "sub/disk/FICGEST.DAT", kRosterRecords);
  ASSERT_TRUE(roster);
  // With no roster count given, the roster holds the number of students, here 1.
  EXPECT_EQ(DecodeRoster(*roster), 1);
}

// The disk has no students, so a writer that went ahead would delete ELEV01.DAT as stale. The
// roster file without a marker must stop it before that.
TEST(WriteDiskTest, NeverOverwritesADiskItDidNotWrite) {
  testing::TempDir dir;
  dir.Write("FICGEST.DAT", std::string(256, ' '));
  dir.Write("ELEV01.DAT", "a real result file");
  Disk disk;
  EXPECT_THROW(disk::WriteDisk(disk, dir.path()), disk::DiskError);
  EXPECT_TRUE(std::filesystem::exists(dir.File("ELEV01.DAT")));
}

}  // namespace
}  // namespace taviro
