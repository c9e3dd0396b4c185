#include "histograms/series_charts.hpp"

#include "app.hpp"
#include "histograms/chart_engine.hpp"
#include "histograms/measures.hpp"

namespace taviro {

namespace {

// One chart run for the measure, when there is something to show and, during the
// automatic run, when the measure was chosen.
void ChartMeasure(App& app, int number) {
  const ChartRequest request = MakeChartRequest(app, Measure(number));
  if (request.individual.empty() && request.sample.empty()) return;
  if (app.printer.automatic_mode && !app.automatic.histograms[static_cast<std::size_t>(number)]) {
    return;
  }
  RunChart(app, request);
}

}  // namespace

void ChartSeriesT(App& app) {
  ChartMeasure(app, 1);
  ChartMeasure(app, 2);
}

void ChartSeriesA(App& app) {
  ChartMeasure(app, 3);
  ChartMeasure(app, 4);
}

void ChartSeriesB(App& app) {
  ChartMeasure(app, 5);
}

void ChartSeriesC(App& app) {
  ChartMeasure(app, 6);
  ChartMeasure(app, 7);
}

void ChartSeriesD(App& app) {
  ChartMeasure(app, 8);
}
void ChartSeriesE(App& app) {
  ChartMeasure(app, 9);
}
void ChartSeriesF(App& app) {
  ChartMeasure(app, 10);
}

}  // namespace taviro
