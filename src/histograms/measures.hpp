// The chart request of a histogram measure of the catalogue.
#pragma once

#include "histograms/chart_context.hpp"
#include "histograms/chart_engine.hpp"

namespace taviro {

// The chart request of measure number 1 to kMeasureCount from the chosen individual,
// the sample and the scale table as they stand.
ChartRequest MakeChartRequest(const ChartContext& charts, int number);

}  // namespace taviro
