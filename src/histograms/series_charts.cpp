#include "histograms/series_charts.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the series charts.
void ChartSeriesT(App&) {}
void ChartSeriesA(App&) {}
void ChartSeriesB(App&) {}
void ChartSeriesC(App&) {}
void ChartSeriesD(App&) {}
void ChartSeriesE(App&) {}
void ChartSeriesF(App&) {}

}  // namespace taviro
