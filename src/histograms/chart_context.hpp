// What a chart reads: the report's model and pages, and the histogram scales.
#pragma once

#include "histograms/scale_table.hpp"
#include "report/report_context.hpp"

namespace taviro {

struct ChartContext : ReportContext {
  const ScaleTable& scales;
};

}  // namespace taviro
