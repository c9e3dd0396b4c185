/*
 * Chooses the students of the sample and sums their results, session by session. BuildSample
 * empties everything, then passes each student who meets the criteria to AddToSample, which
 * applies the filter, records the name and adds the sessions to the totals of each series. Entry k
 * of a series holds the sums over the students' k-th sessions and how many students contributed,
 * so an average needs that entry's own count.
 */
#include "sample/sample.hpp"

#include <algorithm>
#include <array>

namespace taviro {

namespace {

// Entry k (1-based) of a series' totals, appended with zero sums on first use.
SessionTotal& Entry(std::vector<SessionTotal>& totals, std::size_t k, std::size_t measures) {
  while (totals.size() < k) totals.push_back(SessionTotal{0, std::vector<double>(measures, 0.0)});
  // The reference points into the vector and is good only until the next call that lengthens it,
  // so callers fetch it anew for each session.
  SessionTotal& entry = totals[k - 1];
  if (entry.sums.size() < measures) entry.sums.resize(measures, 0.0);
  return entry;
}

// Adds the first `limit` sessions of one series; `measures` gives a session's values in
// the series' order.
template <typename Session, typename Measures>
void AddSeries(std::vector<SessionTotal>& totals, const std::vector<Session>& sessions,
               std::size_t limit, Measures measures) {
  const std::size_t taken = std::min(sessions.size(), limit);
  // Students with fewer sessions add to the first entries only: with a limit of 4, students having
  // 3 and 5 sessions leave counts of 2, 2, 2 and 1.
  for (std::size_t k = 1; k <= taken; ++k) {
    const auto values = measures(sessions[k - 1]);
    SessionTotal& entry = Entry(totals, k, values.size());
    ++entry.count;
    std::size_t m = 0;
    for (const double v : values) entry.sums[m++] += v;
  }
}

template <std::size_t N>
using Values = std::array<double, N>;

}  // namespace

bool MatchesCriteria(const Selection& selection, const Student& student) {
  // A label too short to hold its code is taken as "any sex".
  const char code = selection.sex_label.size() >= 12 ? selection.sex_label[11] : ' ';
  // Both ends of each interval are included; an interval whose low end exceeds its high end admits
  // nobody.
  return (code == ' ' || code == student.sex) && selection.year.lo <= student.birth_year &&
         student.birth_year <= selection.year.hi && selection.csp.lo <= student.csp &&
         student.csp <= selection.csp.hi && selection.level.lo <= student.school_level &&
         student.school_level <= selection.level.hi;
}

void AddToSample(Selection& selection, const Student& student, const Student* individual) {
  const int f = selection.filter;
  // A student who has done exactly f tests is admitted; one turned away here leaves no trace in
  // the count, the names or the totals.
  if (f != kNoFilter && TestsDone(student) < f) return;

  ++selection.sample_count;
  // The name list only grows here, so the name of student n always has a place at index n - 1.
  if (selection.sample_names.size() < selection.sample_count) {
    selection.sample_names.resize(selection.sample_count);
  }
  selection.sample_names[selection.sample_count - 1] = student.name;

  // The sessions of the first f - 1 plans: two per plan in series A to F, and f T tests.
  const std::size_t limit = f >= 2 ? static_cast<std::size_t>(2 * (f - 1)) : 0;
  // A filter of 5 takes up to 2 * (5 - 1) = 8 sessions in series A to F and 5 T tests. Below 2, no
  // session of A to F is added, though the student still counts in the sample.
  const std::size_t limit_t = f >= 1 ? static_cast<std::size_t>(f) : 0;
  auto& totals = selection.totals;

  AddSeries(totals[Slot(Series::kA)], student.results_a, limit, [](const SessionA& s) {
    return Values<2>{double(s.speed), double(s.score)};
  });
  AddSeries(totals[Slot(Series::kB)], student.results_b, limit,
            [](const SessionB& s) { return Values<1>{double(s.speed)}; });
  if (student.results_c) {
    AddSeries(totals[Slot(Series::kC)], student.results_c->first_result, limit,
              [](const SessionC& s) {
                return Values<2>{double(s.speed), double(s.errors)};
              });
  }
  AddSeries(totals[Slot(Series::kD)], student.results_d, limit,
            [](const SessionD& s) { return Values<1>{double(s.percentage)}; });
  // Scores with and without spelling tolerance are not comparable: beside a chosen
  // individual, series E sums only the students marked as he is.
  const auto e_values = [](const SessionE& s) {
    return Values<2>{double(s.score), double(s.author_percentage)};
  };
  if (individual == nullptr || student.spelling_tolerance == individual->spelling_tolerance) {
    AddSeries(totals[Slot(Series::kE)], student.results_e, limit, e_values);
  }
  // Kept for every admitted student, whoever is chosen: slot 1 for those with spelling tolerance,
  // slot 0 for the others.
  AddSeries(selection.totals_e_by_tolerance[student.spelling_tolerance ? 1 : 0], student.results_e,
            limit, e_values);
  AddSeries(totals[Slot(Series::kF)], student.results_f, limit,
            [](const SessionF& s) { return Values<1>{double(s.speed)}; });
  AddSeries(totals[Slot(Series::kT)], student.results_t, limit_t, [](const SessionT& s) {
    return Values<4>{double(s.speed), double(s.comprehension), double(s.efficiency),
                     double(s.weighted_efficiency)};
  });
}

void BuildSample(Selection& selection, const StudentData& data) {
  // AddToSample only adds, so without this clearing a second build would count every student
  // twice.
  for (const Series series : kAllSeries) FreeTotals(selection, series);
  selection.sample_count = 0;
  selection.sample_names.clear();
  const Student* individual = nullptr;
  // An index past the end of the list is treated as no chosen individual, and series E then sums
  // everyone admitted.
  if (selection.chosen_individual && *selection.chosen_individual < data.students.size()) {
    individual = &data.students[*selection.chosen_individual];
  }
  for (const Student& student : data.students) {
    if (MatchesCriteria(selection, student)) AddToSample(selection, student, individual);
  }
}

void FindIndividual(Selection& selection, const StudentData& data) {
  // Reset first, so that an empty or unknown name leaves nobody chosen rather than the previous
  // student. Among equal names the first in the list wins.
  selection.chosen_individual.reset();
  if (selection.chosen_name.empty()) return;
  for (std::size_t i = 0; i < data.students.size(); ++i) {
    if (data.students[i].name == selection.chosen_name) {
      selection.chosen_individual = i;
      return;
    }
  }
}

void FreeTotals(Selection& selection, Series series) {
  selection.totals[Slot(series)].clear();
  // Series E has its totals in two places, the common ones and those by tolerance; both must be
  // emptied together.
  if (series == Series::kE) {
    for (auto& totals : selection.totals_e_by_tolerance) totals.clear();
  }
}

}  // namespace taviro
