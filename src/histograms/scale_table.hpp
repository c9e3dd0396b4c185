// The histogram scales: lower and upper bound of each of the ten measures.
#pragma once

#include <array>

namespace taviro {

struct Scale {
  double lower = 0;
  double upper = 1;
};

struct ScaleTable {
  std::array<Scale, 11> entries{};  // measure numbers 1 to 10 (index 0 unused)

  Scale& operator[](int measure) { return entries[static_cast<std::size_t>(measure)]; }
  const Scale& operator[](int measure) const { return entries[static_cast<std::size_t>(measure)]; }
};

void SetDefaultScales(ScaleTable& table);

}  // namespace taviro
