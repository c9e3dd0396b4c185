/*
 * Runs the charts of one measure or of a whole series, building each request just before it is
 * drawn.
 */
#include "histograms/series_charts.hpp"

#include "histograms/chart_engine.hpp"
#include "histograms/measures.hpp"
#include "models/catalogue.hpp"

namespace taviro {

void ChartMeasure(const ChartContext& charts, int number) {
  const ChartRequest request = MakeChartRequest(charts, number);
  // RunChart would otherwise still show a page, with an empty frame and "plans (1..0)".
  if (request.individual.empty() && request.sample.empty()) return;
  RunChart(charts, request);
}

void ChartSeries(const ChartContext& charts, Series series) {
  for (int number = 1; number <= kMeasureCount; ++number) {
    if (MeasureOf(number).series == series) ChartMeasure(charts, number);
  }
}

}  // namespace taviro
