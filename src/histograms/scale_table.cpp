#include "histograms/scale_table.hpp"

namespace taviro {

void SetDefaultScales(ScaleTable& table) {
  constexpr double kUpper[] = {0, 60000, 300, 12, 100, 60000, 12, 20, 300, 100, 20};
  for (int m = 1; m <= 10; ++m) table[m] = {0, kUpper[m]};
}

}  // namespace taviro
