// The histogram scales: lower and upper bound of each measure.
#pragma once

#include <array>
#include <cstddef>

#include "models/catalogue.hpp"

namespace taviro {

struct Scale {
  double lower = 0;
  double upper = 1;
};

struct ScaleTable {
  std::array<Scale, kMeasureCount + 1> entries{};  // measure numbers from 1 (index 0 unused)

  Scale& operator[](int measure) { return entries[static_cast<std::size_t>(measure)]; }
  const Scale& operator[](int measure) const { return entries[static_cast<std::size_t>(measure)]; }
};

// The defaults of the catalogue.
void SetDefaultScales(ScaleTable& table);

}  // namespace taviro
