// The histogram scales: lower and upper bound of each measure.
#pragma once

#include <array>
#include <cstddef>

#include "models/catalogue.hpp"

namespace taviro {

// The bounds a scale may take: 0 <= lower <= kHighestLower, lower + 1 <= upper <=
// kHighestUpper, whole numbers.
inline constexpr double kHighestLower = 99998;
inline constexpr double kHighestUpper = 99999;

struct Scale {
  double lower = 0;
  double upper = 1;
  // The bounds follow each chart: 0 to the chart's highest value, rounded up
  // (AutomaticUpperBound). lower and upper are then what the scale dialog starts from.
  bool automatic = false;
};

struct ScaleTable {
  std::array<Scale, kMeasureCount + 1> entries{};  // measure numbers from 1 (index 0 unused)

  Scale& operator[](int measure) { return entries[static_cast<std::size_t>(measure)]; }
  const Scale& operator[](int measure) const { return entries[static_cast<std::size_t>(measure)]; }
};

// The defaults of the catalogue.
void SetDefaultScales(ScaleTable& table);

// The upper bound of an automatic scale: the smallest of 1, 2 or 5 times a power of ten
// that is at least the highest value, and at most kHighestUpper.
double AutomaticUpperBound(double highest);

}  // namespace taviro
