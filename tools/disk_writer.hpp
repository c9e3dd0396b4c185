// Writes a course disk (the roster FICGEST.DAT and result files ELEVnn.DAT) from a
// description: as structs, or parsed from the readable text format described in the README.
// Used by mkdisk for the demo disks and by the tests for their disks.
//
// The byte layout here is written out on its own, apart from the program's file reader,
// so that a mistake in one shows up against the other instead of being shared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace taviro::disk {

struct TSession {
  int weighting = 100;  // the T weighting byte (100 leaves the efficiency as it is)
  int speed = 0;        // in tens, as stored
  int comprehension = 0;
  int efficiency = 0;
};
struct ASession {
  int speed = 0;
  int score = 0;
};
struct CSession {
  int speed = 0;
  int errors = 0;
};
struct ESession {
  int score = 0;
  int author_percentage = 0;
};

// One result file. Values are as the student record holds them; the writer adds the
// +32 and splits the 16-bit numbers.
struct StudentFile {
  int number = 1;          // nn of ELEVnn.DAT, 1 to 40
  std::string surname;     // code page 850, at most 15 bytes
  std::string first_name;  // code page 850, at most 15 bytes
  char sex = 'M';
  int birth_year = 80;             // year minus 1900
  bool birth_year_at_160 = false;  // the alternative place, with 0 at the usual one
  int csp = 1;
  int school_level = 1;
  int plan = 0;
  int half_plan = 1;
  int last_series = 0;  // series index (A 1, D 2, E 3, B 4, C 5, F 6, T 7), 0 = none
  bool spelling_tolerance = true;
  bool no_results = false;
  std::vector<TSession> t;
  std::vector<ASession> a;
  std::vector<int> b;  // speed in tens
  std::vector<CSession> c;
  // not seen, same beginning, same middle, same end, no resemblance
  std::array<int, 5> c_errors{};
  std::vector<int> d;
  std::vector<ESession> e;
  std::vector<int> f;  // 16-bit; the program keeps the low byte
};

struct Disk {
  std::optional<int> roster_count;  // the number in FICGEST.DAT; default: the students
  std::vector<StudentFile> students;

  int RosterCount() const {
    return roster_count ? *roster_count : static_cast<int>(students.size());
  }
};

// A value out of its range, or too many sessions for the file's area.
struct DiskError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The 256 bytes of FICGEST.DAT for an enrolment of 0 to 99.
std::vector<std::uint8_t> EncodeRoster(int count);
// The 13 records (1664 bytes) of a result file.
std::vector<std::uint8_t> EncodeResultFile(const StudentFile& student);

// Creates the directory (and its parents) and writes FICGEST.DAT and the result files
// into it. Result files ELEV01.DAT to ELEV40.DAT already there and not in the
// description are removed, so the directory holds exactly the described disk.
void WriteDisk(const Disk& disk, const std::string& directory);

// Parses the text format; throws DescriptionError naming the line.
struct DescriptionError : std::runtime_error {
  DescriptionError(int line_number, const std::string& message)
      : std::runtime_error("line " + std::to_string(line_number) + ": " + message),
        line(line_number) {}
  int line;
};
Disk ParseDisk(std::string_view text);

// Students whose session lists do not have the length their progress gives (the
// program reads that many sessions, whatever the file holds): one line per series.
std::vector<std::string> ProgressMismatches(const Disk& disk);

}  // namespace taviro::disk
