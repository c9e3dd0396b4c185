// The histogram commands: the charts of a series' measures.
#pragma once

#include "models/student.hpp"

namespace taviro {

struct ChartContext;

// One chart run for measure number 1 to kMeasureCount, when there is something to show.
void ChartMeasure(const ChartContext& charts, int number);
// The charts of every measure of the series, in measure-number order.
void ChartSeries(const ChartContext& charts, Series series);

}  // namespace taviro
