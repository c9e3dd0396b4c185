// The in-memory model of the loaded students: identity, progress and the session
// results of the seven series.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace taviro {

// The series in the order the reports use them. The series index of the result files
// is another order (A, D, E, B, C, F, T): see SeriesIndex.
enum class Series { kT, kA, kB, kC, kD, kE, kF };
inline constexpr std::array<Series, 7> kAllSeries{Series::kT, Series::kA, Series::kB, Series::kC,
                                                  Series::kD, Series::kE, Series::kF};
inline constexpr int kSeriesCount = 7;

// The series' series index (1 to 7).
int SeriesIndex(Series series);
// The series of a series index, or none (0: no series; beyond 7: not one).
std::optional<Series> SeriesOfIndex(int series_index);
char SeriesLetter(Series series);
inline std::size_t Slot(Series series) {
  return static_cast<std::size_t>(series);
}

struct SessionT {
  std::uint16_t speed = 0;  // in tens: shown times 10
  std::uint8_t comprehension = 0;
  std::uint16_t efficiency = 0;
  std::uint16_t weighted_efficiency = 0;

  bool operator==(const SessionT&) const = default;
};
struct SessionA {
  std::uint8_t speed = 0;
  std::uint8_t score = 0;

  bool operator==(const SessionA&) const = default;
};
struct SessionB {
  std::uint16_t speed = 0;  // in tens: shown times 10

  bool operator==(const SessionB&) const = default;
};
struct SessionC {
  std::uint8_t speed = 0;
  std::uint8_t errors = 0;

  bool operator==(const SessionC&) const = default;
};
struct SessionD {
  std::uint16_t percentage = 0;

  bool operator==(const SessionD&) const = default;
};
struct SessionE {
  std::uint8_t score = 0;
  std::uint8_t author_percentage = 0;

  bool operator==(const SessionE&) const = default;
};
struct SessionF {
  std::uint8_t speed = 0;

  bool operator==(const SessionF&) const = default;
};

// Exists only when the student has at least one series C session.
struct SeriesCBlock {
  std::vector<SessionC> first_result;  // the series C sessions, in session order
  std::uint16_t not_seen = 0;
  std::uint16_t same_beginning = 0;
  std::uint16_t same_middle = 0;
  std::uint16_t same_end = 0;
  std::uint16_t no_resemblance = 0;

  bool operator==(const SeriesCBlock&) const = default;
};

// The year of birth is stored as the year minus 1900, in one byte: 1900 to 2155.
inline constexpr int kBirthYearBase = 1900;

// Where the loading read a student: the disk as the user named it (UTF-8) and the result
// file's name. Two students of the same name are told apart by it.
struct StudentSource {
  std::string disk;
  std::string file;  // "ELEV07.DAT"

  bool operator==(const StudentSource&) const = default;
};

struct Student {
  std::string name;  // exactly 30 CP850 bytes: surname 1-15, first name 16-30
  char sex = 'M';
  std::uint8_t birth_year = 0;  // year minus kBirthYearBase
  std::uint8_t csp = 0;
  std::uint8_t school_level = 0;
  // Series E spelling tolerance; a student without series E sessions keeps true.
  bool spelling_tolerance = true;
  std::uint8_t half_plan = 0;
  std::uint8_t plan = 0;         // counted from 0
  std::uint8_t last_series = 0;  // series index, 0 = none
  std::vector<SessionA> results_a;
  std::vector<SessionB> results_b;
  std::optional<SeriesCBlock> results_c;
  std::vector<SessionD> results_d;
  std::vector<SessionE> results_e;
  std::vector<SessionF> results_f;
  std::vector<SessionT> results_t;
  StudentSource source;  // set by the loading; empty for a student made otherwise

  // Number of sessions of the series held (series C through its block).
  std::size_t Sessions(Series series) const;

  bool operator==(const Student&) const = default;
};

// The student list in load order, and the roster name table (31-byte entries:
// surname, a blank, first name: RosterEntry), sorted after loading.
struct StudentData {
  std::vector<Student> students;
  std::vector<std::string> roster_names;

  std::size_t count() const { return students.size(); }
};

// Sessions of a series the student has done (series index 1 to 7); below 1 = none.
int SessionCount(int series_index, int plan, int half_plan, int last_series);
int TestsDone(const Student& student);
// The letter of the series the student did last, or none.
std::optional<char> LastSeriesLetter(const Student& student);
// Characters 1 to 15 and 16 to 30 of a name, without trailing characters of code 32 or
// less.
std::string Surname(const std::string& name);
std::string FirstName(const std::string& name);
// Surname, one blank, first name.
std::string DisplayName(const std::string& name);
// The roster name table's entry of a name: the surname and the first name, each still
// padded to 15, a blank between them.
std::string RosterEntry(const std::string& name);
// The 30-byte name of a roster entry: the blank between the surname (1-15) and the first
// name (17-31) dropped.
std::string NameOfRosterEntry(const std::string& entry);
// Weighted efficiency of a series T session from its efficiency and weighting byte.
std::uint16_t WeightedEfficiency(std::uint16_t efficiency, std::uint8_t weighting);
// Empties the model.
void FreeStudents(StudentData& data);

}  // namespace taviro
