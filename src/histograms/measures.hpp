// The ten histogram measures, declared as data: series, title, value rule, scale entry
// and half-plans per node.
#pragma once

#include <cstddef>
#include <vector>

#include "data/student.hpp"

namespace taviro {

struct App;
struct ChartRequest;

struct MeasureRequest {
  int number;  // measure number: scale table entry and histogram choice of the run
  Series series;
  const char* title;      // UTF-8
  std::size_t sum_index;  // which measure sum of a session total
  double factor;          // applied to the individual value and to the sample sum alike
  unsigned half_plans_per_node;
  // The charted field of each of the individual's sessions, as a real (unscaled).
  std::vector<double> (*individual_field)(const Student& student);
};

// The measure of a number 1 to 10.
const MeasureRequest& Measure(int number);

// The chart request of a measure from the chosen individual, the sample and the scale
// table as they stand.
ChartRequest MakeChartRequest(const App& app, const MeasureRequest& measure);

}  // namespace taviro
