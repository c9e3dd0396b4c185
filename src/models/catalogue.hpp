// The catalogue of the seven series and the ten histogram measures: what each session
// holds, how it sums into the sample's session totals, how it is shown and charted.
// Every total, table, chart, scale and choice reads it; a measure added here appears in
// the measure menu, the scale table, the charts and the automatic run's choices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "models/student.hpp"

namespace taviro {

// One value of each session of a series.
struct Field {
  std::string_view name;  // UTF-8, as the screens name it
  // The stored value of session k (0-based) of the student, as a real.
  double (*value)(const Student& student, std::size_t k);
  // The speeds of series T and B are stored in tens: shown and charted times 10.
  double shown_factor;
  std::string_view individual_mask;  // the chosen individual's column of a table
  std::string_view sample_mask;      // the sample's mean of a table
};

// Which sessions of a sample student the session totals take under an advancement
// filter f: the f T tests of series T, or the two half-plans of each of the first f - 1
// plans in the other series.
enum class SessionLimit { kTests, kHalfPlans };

struct SeriesEntry {
  Series series;
  std::span<const Field> fields;  // in the order of the session totals' sums
  SessionLimit limit;
  // Series E: scores with and without spelling tolerance are not comparable, so beside
  // a chosen individual the totals sum only the students marked as he is.
  bool split_by_tolerance;
};

// A histogram measure. Its number is its place in the scale table, the measure menu
// and the automatic run's histogram choices.
struct MeasureEntry {
  Series series;
  std::size_t field;            // index into the series' fields
  std::string_view title;       // UTF-8, the chart's title
  std::string_view menu_label;  // UTF-8, its item in the measure menu
  double default_lower;
  double default_upper;
  unsigned half_plans_per_node;  // 2 where a session is the test of a whole plan
};

namespace catalogue {

template <auto List, auto Member>
double Stored(const Student& student, std::size_t k) {
  return static_cast<double>(((student.*List)[k]).*Member);
}

template <auto Member>
double StoredC(const Student& student, std::size_t k) {
  return static_cast<double>(student.results_c->first_result[k].*Member);
}

inline constexpr Field kFieldsT[] = {
    {"vitesse", Stored<&Student::results_t, &SessionT::speed>, 10, "#####", "#####"},
    {"compréhension", Stored<&Student::results_t, &SessionT::comprehension>, 1, "###", "###"},
    {"efficacité", Stored<&Student::results_t, &SessionT::efficiency>, 1, "###", "###"},
    {"efficacité pondérée", Stored<&Student::results_t, &SessionT::weighted_efficiency>, 1, "###",
     "###"},
};
inline constexpr Field kFieldsA[] = {
    {"vitesse", Stored<&Student::results_a, &SessionA::speed>, 1, "##", "##.#"},
    {"score", Stored<&Student::results_a, &SessionA::score>, 1, "###", "###"},
};
inline constexpr Field kFieldsB[] = {
    {"vitesse", Stored<&Student::results_b, &SessionB::speed>, 10, "#####", "#####"},
};
inline constexpr Field kFieldsC[] = {
    {"vitesse", StoredC<&SessionC::speed>, 1, "##", "##.#"},
    {"erreurs", StoredC<&SessionC::errors>, 1, "##", "##.#"},
};
inline constexpr Field kFieldsD[] = {
    {"pourcentage", Stored<&Student::results_d, &SessionD::percentage>, 1, "###", "###"},
};
inline constexpr Field kFieldsE[] = {
    {"score", Stored<&Student::results_e, &SessionE::score>, 1, "###", "###"},
    {"% auteur", Stored<&Student::results_e, &SessionE::author_percentage>, 1, "###", "###"},
};
inline constexpr Field kFieldsF[] = {
    {"vitesse", Stored<&Student::results_f, &SessionF::speed>, 1, "##", "##.#"},
};

}  // namespace catalogue

// In the order of kAllSeries (Slot order).
inline constexpr SeriesEntry kSeriesCatalogue[] = {
    {Series::kT, catalogue::kFieldsT, SessionLimit::kTests, false},
    {Series::kA, catalogue::kFieldsA, SessionLimit::kHalfPlans, false},
    {Series::kB, catalogue::kFieldsB, SessionLimit::kHalfPlans, false},
    {Series::kC, catalogue::kFieldsC, SessionLimit::kHalfPlans, false},
    {Series::kD, catalogue::kFieldsD, SessionLimit::kHalfPlans, false},
    {Series::kE, catalogue::kFieldsE, SessionLimit::kHalfPlans, true},
    {Series::kF, catalogue::kFieldsF, SessionLimit::kHalfPlans, false},
};

// Measure number n is entry n - 1.
inline constexpr MeasureEntry kMeasureCatalogue[] = {
    {Series::kT, 0, "vitesse", "Série T : vitesse", 0, 60000, 2},
    {Series::kT, 3, "efficacité pondérée", "          eff.pond.", 0, 300, 2},
    {Series::kA, 0, "vitesse", "Série A : vitesse", 0, 12, 1},
    {Series::kA, 1, "score", "          score", 0, 100, 1},
    {Series::kB, 0, "vitesse", "Série B : vitesse", 0, 60000, 1},
    {Series::kC, 0, "vitesse", "Série C : vitesse", 0, 12, 1},
    {Series::kC, 1, "erreurs", "          erreurs", 0, 20, 1},
    {Series::kD, 0, "pourcentage", "Série D : pourcentage", 0, 300, 1},
    {Series::kE, 0, "score", "Série E : score", 0, 100, 1},
    {Series::kF, 0, "vitesse", "Série F : vitesse", 0, 20, 1},
};

inline constexpr int kMeasureCount = static_cast<int>(std::size(kMeasureCatalogue));

inline const SeriesEntry& SeriesOf(Series series) {
  return kSeriesCatalogue[Slot(series)];
}
// Measure number 1 to kMeasureCount.
inline const MeasureEntry& MeasureOf(int number) {
  return kMeasureCatalogue[static_cast<std::size_t>(number - 1)];
}
inline const Field& FieldOf(const MeasureEntry& measure) {
  return SeriesOf(measure.series).fields[measure.field];
}

// A measure's stable name, SERIES:NAME (UTF-8): its series' letter and its menu label
// without the series ("T:vitesse", "T:eff.pond.", "C:erreurs").
std::string MeasureName(const MeasureEntry& measure);
// The number of the measure of that name, its letter in either case; 0 for none.
int MeasureNumberOfName(std::string_view name);

// The error categories of a series C block, in its order, named as the error page names
// them.
struct ErrorCategory {
  std::string_view name;  // UTF-8
  std::uint16_t SeriesCBlock::*count;
};

inline constexpr ErrorCategory kErrorCategories[] = {
    {"un mot-signal n'a pas été vu", &SeriesCBlock::not_seen},
    {"même début", &SeriesCBlock::same_beginning},
    {"même milieu", &SeriesCBlock::same_middle},
    {"même fin", &SeriesCBlock::same_end},
    {"sans ressemblance", &SeriesCBlock::no_resemblance},
};

// The errors of all the categories since the first session.
inline unsigned long ErrorTotal(const SeriesCBlock& block) {
  unsigned long total = 0;
  for (const ErrorCategory& category : kErrorCategories) total += block.*category.count;
  return total;
}
// A category's share of the errors in per cent. A student without errors has no share to
// show: with a total of 0 every category stands at 0.
inline double ErrorShare(unsigned count, unsigned long total) {
  return total == 0 ? 0.0 : count * 100.0 / static_cast<double>(total);
}

// The student's sessions of the series as the tables and charts see them. A series C
// block counts as a list even when it holds no session.
inline bool HasList(const Student& student, Series series) {
  return series == Series::kC ? student.results_c.has_value() : student.Sessions(series) > 0;
}

}  // namespace taviro
