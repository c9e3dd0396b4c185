#include "models/sample.hpp"

#include <algorithm>
#include <utility>

#include "models/catalogue.hpp"
#include "models/criteria.hpp"

namespace taviro {

namespace {

// A series' totals with at least `sessions` entries, the new ones with zero sums.
void Grow(std::vector<SessionTotal>& totals, std::size_t sessions, std::size_t measures) {
  while (totals.size() < sessions) {
    totals.push_back(SessionTotal{0, std::vector<double>(measures, 0.0)});
  }
}

// Value M of session k of series entry S of the catalogue. The accessor is a constant
// here: called directly, and inlined, never through a pointer.
template <std::size_t S, std::size_t M>
double ValueOf(const Student& student, std::size_t k) {
  constexpr auto value = kSeriesCatalogue[S].fields[M].value;
  return value(student, k);
}

// Adds the first `limit` sessions of series entry S of the catalogue, each value to its
// sum.
template <std::size_t S>
void AddSeries(std::vector<SessionTotal>& totals, const Student& student, std::size_t limit) {
  constexpr const SeriesEntry& entry = kSeriesCatalogue[S];
  constexpr std::size_t kFields = entry.fields.size();
  const std::size_t taken = std::min(student.Sessions(entry.series), limit);
  if (totals.size() < taken) Grow(totals, taken, kFields);
  for (std::size_t k = 0; k < taken; ++k) {
    SessionTotal& total = totals[k];
    ++total.count;
    if (total.sums.size() < kFields) total.sums.resize(kFields, 0.0);
    double* sums = total.sums.data();
    [&]<std::size_t... M>(std::index_sequence<M...>) {
      ((sums[M] += ValueOf<S, M>(student, k)), ...);
    }
    (std::make_index_sequence<kFields>());
  }
}

// Series entry S's sessions of an admitted student: to the totals, and for series E to
// the totals of his spelling tolerance too.
template <std::size_t S>
void AddEntry(Selection& selection, const Student& student, const Student* individual,
              std::size_t tests, std::size_t half_plans) {
  constexpr const SeriesEntry& entry = kSeriesCatalogue[S];
  const std::size_t limit = entry.limit == SessionLimit::kTests ? tests : half_plans;
  std::vector<SessionTotal>& totals = selection.totals[Slot(entry.series)];
  if constexpr (!entry.split_by_tolerance) {
    AddSeries<S>(totals, student, limit);
  } else {
    if (individual == nullptr || student.spelling_tolerance == individual->spelling_tolerance) {
      AddSeries<S>(totals, student, limit);
    }
    AddSeries<S>(selection.totals_e_by_tolerance[student.spelling_tolerance ? 1 : 0], student,
                 limit);
  }
}

}  // namespace

void AddToSample(Selection& selection, const Student& student, const Student* individual) {
  if (!PassesFilter(selection, student)) return;
  const int f = selection.filter;

  ++selection.sample_count;
  if (selection.sample_names.size() < selection.sample_count) {
    selection.sample_names.resize(selection.sample_count);
  }
  selection.sample_names[selection.sample_count - 1] = student.name;

  // The sessions of the first f - 1 plans: two per plan in series A to F, and f T tests.
  const std::size_t half_plans = f >= 2 ? static_cast<std::size_t>(2 * (f - 1)) : 0;
  const std::size_t tests = f >= 1 ? static_cast<std::size_t>(f) : 0;
  [&]<std::size_t... S>(std::index_sequence<S...>) {
    (AddEntry<S>(selection, student, individual, tests, half_plans), ...);
  }
  (std::make_index_sequence<std::size(kSeriesCatalogue)>());
}

void BuildSample(Selection& selection, const StudentData& data) {
  for (const Series series : kAllSeries) FreeTotals(selection, series);
  selection.sample_count = 0;
  selection.sample_names.clear();
  const Student* individual = ChosenIndividual(selection, data);
  for (const Student& student : data.students) {
    if (MatchesCriteria(selection, student)) AddToSample(selection, student, individual);
  }
}

void FindIndividual(Selection& selection, const StudentData& data) {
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
  if (series == Series::kE) {
    for (auto& totals : selection.totals_e_by_tolerance) totals.clear();
  }
}

const Student* ChosenIndividual(const Selection& selection, const StudentData& data) {
  if (!selection.chosen_individual || *selection.chosen_individual >= data.students.size()) {
    return nullptr;
  }
  return &data.students[*selection.chosen_individual];
}

void Reselect(Selection& selection, const StudentData& data) {
  selection.chosen_individual.reset();
  selection.sample_count = 0;
  if (data.count() == 0) return;
  if (selection.individual_switch) FindIndividual(selection, data);
  if (selection.sample_switch) BuildSample(selection, data);
}

void BeginRun(Selection& selection) {
  selection.chosen_individual.reset();
  selection.totals_e_before_run = selection.Totals(Series::kE);
}

void MakeRunIndividual(Selection& selection, const StudentData& data, std::size_t k) {
  selection.chosen_individual = k;
  const bool tolerance = data.students[k].spelling_tolerance;
  selection.totals[Slot(Series::kE)] = selection.totals_e_by_tolerance[tolerance ? 1 : 0];
}

void EndRun(Selection& selection, const StudentData& data) {
  selection.totals[Slot(Series::kE)] = std::move(selection.totals_e_before_run);
  selection.totals_e_before_run.clear();
  selection.chosen_individual.reset();
  if (selection.individual_switch) FindIndividual(selection, data);
}

}  // namespace taviro
