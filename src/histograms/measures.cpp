#include "histograms/measures.hpp"

#include "app.hpp"
#include "histograms/chart_engine.hpp"
#include "textui/cp850.hpp"

namespace taviro {

namespace {

template <typename Session, typename Field>
std::vector<double> Fields(const std::vector<Session>& sessions, Field Session::*field) {
  std::vector<double> values;
  values.reserve(sessions.size());
  for (const Session& session : sessions) values.push_back(static_cast<double>(session.*field));
  return values;
}

std::vector<double> SeriesCFields(const Student& s, std::uint8_t SessionC::*field) {
  if (!s.results_c) return {};
  return Fields(s.results_c->first_result, field);
}

// The speeds of series T and B are stored in tens and charted times 10.
constexpr MeasureRequest kMeasures[] = {
    // number, series, title, sum, factor, half-plans per node, individual field
    {1, Series::kT, "vitesse", 0, 10, 2,
     [](const Student& s) { return Fields(s.results_t, &SessionT::speed); }},
    {2, Series::kT, "efficacité pondérée", 3, 1, 2,
     [](const Student& s) { return Fields(s.results_t, &SessionT::weighted_efficiency); }},
    {3, Series::kA, "vitesse", 0, 1, 1,
     [](const Student& s) { return Fields(s.results_a, &SessionA::speed); }},
    {4, Series::kA, "score", 1, 1, 1,
     [](const Student& s) { return Fields(s.results_a, &SessionA::score); }},
    {5, Series::kB, "vitesse", 0, 10, 1,
     [](const Student& s) { return Fields(s.results_b, &SessionB::speed); }},
    {6, Series::kC, "vitesse", 0, 1, 1,
     [](const Student& s) { return SeriesCFields(s, &SessionC::speed); }},
    {7, Series::kC, "erreurs", 1, 1, 1,
     [](const Student& s) { return SeriesCFields(s, &SessionC::errors); }},
    {8, Series::kD, "pourcentage", 0, 1, 1,
     [](const Student& s) { return Fields(s.results_d, &SessionD::percentage); }},
    {9, Series::kE, "score", 0, 1, 1,
     [](const Student& s) { return Fields(s.results_e, &SessionE::score); }},
    {10, Series::kF, "vitesse", 0, 1, 1,
     [](const Student& s) { return Fields(s.results_f, &SessionF::speed); }},
};

}  // namespace

const MeasureRequest& Measure(int number) {
  return kMeasures[static_cast<std::size_t>(number - 1)];
}

ChartRequest MakeChartRequest(const App& app, const MeasureRequest& measure) {
  ChartRequest request;
  request.series_letter = SeriesLetter(measure.series);
  request.title = Cp(measure.title);
  request.lower = app.scales[measure.number].lower;
  request.upper = app.scales[measure.number].upper;
  request.half_plans_per_node = measure.half_plans_per_node;
  if (const Student* individual = app.Individual()) {
    request.individual_name = DisplayName(individual->name);
    request.individual = measure.individual_field(*individual);
    for (double& value : request.individual) value *= measure.factor;
  }
  request.sample_shown = app.selection.sample_count > 0;
  if (request.sample_shown) {
    const std::vector<SessionTotal>& totals = app.selection.Totals(measure.series);
    request.sample.reserve(totals.size());
    for (const SessionTotal& total : totals) {
      request.sample.push_back(total.sums[measure.sum_index] * measure.factor /
                               static_cast<double>(total.count));
    }
  }
  return request;
}

}  // namespace taviro
