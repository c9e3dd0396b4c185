#include "models/student.hpp"

#include <cstdint>
#include <string_view>

namespace taviro {

namespace {

// The series in series index order: index 1 is A, index 7 is T.
constexpr Series kIndexOrder[] = {Series::kA, Series::kD, Series::kE, Series::kB,
                                  Series::kC, Series::kF, Series::kT};
// The letters in the order of Series.
constexpr std::string_view kLetters = "TABCDEF";

// Drops trailing characters of code 32 or less (blanks, NULs and other control bytes);
// bytes above 127 are letters of code page 850 and stay.
std::string TrimTrailingControls(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(0, end));
}

}  // namespace

int SeriesIndex(Series series) {
  for (std::size_t i = 0; i < std::size(kIndexOrder); ++i) {
    if (kIndexOrder[i] == series) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::optional<Series> SeriesOfIndex(int series_index) {
  if (series_index < 1 || series_index > static_cast<int>(std::size(kIndexOrder))) {
    return std::nullopt;
  }
  return kIndexOrder[static_cast<std::size_t>(series_index - 1)];
}

char SeriesLetter(Series series) {
  return kLetters[Slot(series)];
}

std::size_t Student::Sessions(Series series) const {
  switch (series) {
    case Series::kT:
      return results_t.size();
    case Series::kA:
      return results_a.size();
    case Series::kB:
      return results_b.size();
    case Series::kC:
      return results_c ? results_c->first_result.size() : 0;
    case Series::kD:
      return results_d.size();
    case Series::kE:
      return results_e.size();
    case Series::kF:
      return results_f.size();
  }
  return 0;
}

int SessionCount(int series_index, int plan, int half_plan, int last_series) {
  // The progress bytes are at most 255, so every result fits the 16 signed bits the
  // course's own arithmetic used.
  if (series_index == 7) return last_series == 0 ? 0 : plan + 1;
  if (series_index < 1 || series_index > 6) return 0;
  // A T test done last opens a plan whose half-plans have not started yet.
  int n = last_series != 7 ? half_plan + 2 * plan : half_plan + 2 * (plan - 1);
  if (series_index > last_series) --n;
  return n;
}

int TestsDone(const Student& student) {
  return SessionCount(SeriesIndex(Series::kT), student.plan, student.half_plan,
                      student.last_series);
}

std::optional<char> LastSeriesLetter(const Student& student) {
  const std::optional<Series> last = SeriesOfIndex(student.last_series);
  if (!last) return std::nullopt;
  return SeriesLetter(*last);
}

std::string Surname(const std::string& name) {
  return TrimTrailingControls(std::string_view(name).substr(0, 15));
}

std::string FirstName(const std::string& name) {
  const std::string_view view(name);
  return TrimTrailingControls(view.size() > 15 ? view.substr(15, 15) : std::string_view{});
}

std::string DisplayName(const std::string& name) {
  return Surname(name) + ' ' + FirstName(name);
}

std::string RosterEntry(const std::string& name) {
  return name.substr(0, 15) + ' ' + name.substr(15, 15);
}

std::string NameOfRosterEntry(const std::string& entry) {
  std::string padded = entry;
  if (padded.size() < 31) padded.resize(31, ' ');
  return padded.substr(0, 15) + padded.substr(16, 15);
}

std::uint16_t WeightedEfficiency(std::uint16_t efficiency, std::uint8_t weighting) {
  // v = e * 0.5 * ((100 - w) / 60 + 1) = e * (160 - w) / 120, computed exactly: in binary
  // floating point some results that are exact halves (efficiency 5 with weighting 148
  // gives 0.5) come out just below the half and would be rounded down.
  const std::int64_t numerator = std::int64_t{efficiency} * (160 - std::int64_t{weighting});
  const std::int64_t magnitude = numerator < 0 ? -numerator : numerator;
  const std::int64_t rounded = (2 * magnitude + 120) / 240;  // half away from zero
  const std::int64_t value = numerator < 0 ? -rounded : rounded;
  // Kept to 16 bits, as the course's own 16-bit field did (a weighting above 160 makes
  // the value negative).
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
}

void FreeStudents(StudentData& data) {
  data.students.clear();
  data.students.shrink_to_fit();
  data.roster_names.clear();
  data.roster_names.shrink_to_fit();
}

}  // namespace taviro
