/*
 * Supplies a scale's bounds, either the catalogue's defaults or a round upper bound fitted to the
 * highest value charted.
 */
#include "histograms/scale_table.hpp"

namespace taviro {

void SetDefaultScales(ScaleTable& table) {
  for (int m = 1; m <= kMeasureCount; ++m) {
    // Leaving out the third member resets automatic to false.
    table[m] = {MeasureOf(m).default_lower, MeasureOf(m).default_upper};
  }
}

double AutomaticUpperBound(double highest) {
  // For 37 it tries 1, 2, 5, 10 and 20, then returns 50; above 50000 it returns kHighestUpper.
  for (double power = 1; power < kHighestUpper; power *= 10) {
    for (const double step : {1.0, 2.0, 5.0}) {
      if (step * power >= highest) return step * power;
    }
  }
  return kHighestUpper;
}

}  // namespace taviro
