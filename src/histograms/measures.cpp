/*
 * Turns a catalogue measure into the request that RunChart draws: the title and series from the
 * catalogue, the bounds from the scale table, one value per session for the chosen individual and
 * one mean per session number for the sample. A list stays empty when there is no individual or no
 * sample, which ChartMeasure relies on to skip the chart.
 */
#include "histograms/measures.hpp"

#include <algorithm>

#include "codepage/cp850.hpp"
#include "models/catalogue.hpp"

namespace taviro {

ChartRequest MakeChartRequest(const ChartContext& charts, int number) {
  const MeasureEntry& measure = MeasureOf(number);
  const Field& field = FieldOf(measure);
  // The speeds of series T and B are stored in tens: the factor applies to the
  // individual value and to the sample sum alike.
  const double factor = field.shown_factor;
  ChartRequest request;
  request.series_letter = SeriesLetter(measure.series);
  request.title = Cp(measure.title);
  request.lower = charts.scales[number].lower;
  request.upper = charts.scales[number].upper;
  request.half_plans_per_node = measure.half_plans_per_node;
  if (const Student* individual = charts.Individual()) {
    request.individual_name = DisplayName(individual->name);
    const std::size_t sessions = individual->Sessions(measure.series);
    request.individual.reserve(sessions);
    for (std::size_t k = 0; k < sessions; ++k) {
      request.individual.push_back(field.value(*individual, k) * factor);
    }
  }
  request.sample_shown = charts.selection.sample_count > 0;
  if (request.sample_shown) {
    const std::vector<SessionTotal>& totals = charts.selection.Totals(measure.series);
    request.sample.reserve(totals.size());
    for (const SessionTotal& total : totals) {
      // Each session number is divided by its own count: a sum of 36 with factor 10 and count 3
      // gives 120.
      request.sample.push_back(total.sums[measure.field] * factor /
                               static_cast<double>(total.count));
    }
  }
  if (charts.scales[number].automatic) {
    // Runs after both lists are filled and scaled, because the two kinds of bar share one axis. A
    // highest value of 120 gives 0 to 200. Only the request changes; the table keeps its bounds.
    double highest = 0;
    for (const double value : request.individual) highest = std::max(highest, value);
    for (const double value : request.sample) highest = std::max(highest, value);
    request.lower = 0;
    request.upper = AutomaticUpperBound(highest);
  }
  return request;
}

}  // namespace taviro
