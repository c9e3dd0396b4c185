// The selection state (chosen individual, sample criteria, advancement filter) and
// what the reports read of the sample: its count, name table and session totals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/student.hpp"

namespace taviro {

struct Range {
  std::uint8_t lo = 0;
  std::uint8_t hi = 0;
  bool operator==(const Range&) const = default;
};

// Entry k of a series' session totals: the k-th sessions of the sample students.
struct SessionTotal {
  unsigned count = 0;
  std::vector<double> sums;  // one per measure of the series, in the series' order
};

// The advancement filter: at least kLowestFilter to kHighestFilter T tests, or none.
inline constexpr int kNoFilter = 14;
inline constexpr int kLowestFilter = 2;
inline constexpr int kHighestFilter = 13;

// The sex criterion: 'M', 'F', or a blank for any.
inline constexpr char kAnySex = ' ';

// The choices of the sex menu, in its order: its item, the criterion, and how the
// criterion is shown (11 characters).
struct SexChoice {
  std::string_view menu_text;  // UTF-8
  char sex;
  std::string_view label;  // UTF-8
};
inline constexpr SexChoice kSexChoices[] = {
    {"Masculin", 'M', "masculin   "},
    {"Féminin", 'F', "féminin    "},
    {"Indifférent", kAnySex, "indifférent"},
};
// The sex of item 1 to 3 of the sex menu; any other item: any.
char SexOfItem(int item);
// How the criterion is shown (CP850): "masculin   ", "féminin    ", "indifférent"; a
// byte that is no choice's shows as any.
std::string SexLabel(char sex);

struct Selection {
  bool individual_switch = false;
  std::string chosen_name;                       // 30 bytes as in Student::name, or empty
  std::optional<std::size_t> chosen_individual;  // index into StudentData::students
  bool sample_switch = false;
  char sex = kAnySex;
  Range year{0, 255};  // as birth_year: every year a file can hold, 1900 to 2155
  Range csp{1, 9};
  Range level{1, 5};
  int filter = kNoFilter;  // 2 to 13, or 14 for none
  unsigned sample_count = 0;
  std::vector<std::string> sample_names;  // the 30-byte names, in admission order
  std::array<std::vector<SessionTotal>, kSeriesCount> totals;  // indexed by Slot(series)
  // Series E summed separately over the sample students without and with spelling
  // tolerance (index: spelling_tolerance). The automatic run sets each student beside
  // the students who work under his own tolerance.
  std::array<std::vector<SessionTotal>, 2> totals_e_by_tolerance;
  // The series E totals as the selection built them, kept while the automatic run
  // changes them.
  std::vector<SessionTotal> totals_e_before_run;

  const std::vector<SessionTotal>& Totals(Series s) const { return totals[Slot(s)]; }
};

}  // namespace taviro
