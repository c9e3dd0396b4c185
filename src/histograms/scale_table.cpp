#include "histograms/scale_table.hpp"

namespace taviro {

void SetDefaultScales(ScaleTable& table) {
  for (int m = 1; m <= kMeasureCount; ++m) {
    table[m] = {MeasureOf(m).default_lower, MeasureOf(m).default_upper};
  }
}

}  // namespace taviro
