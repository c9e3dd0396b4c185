// The 80 x 25 PC text screen as the program sees it: one code page 850 byte and one
// PC attribute per cell.
#pragma once

#include <array>
#include <cstdint>

namespace taviro {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  // Set by frame drawing: the terminal shows bytes 184, 190, 212 and 213 as the
  // double-line frame corners that code page 850 lacks. The byte itself is unchanged.
  bool line_drawing = false;

  bool operator==(const Cell&) const = default;
};

using ScreenCells = std::array<std::array<Cell, kScreenCols>, kScreenRows>;

}  // namespace taviro
