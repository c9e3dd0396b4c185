/*
 * Turns screen cells into UTF-8 text and attributes for tests to compare. Rows and columns count
 * from 1 while the cell arrays count from 0, hence the subtractions.
 */
#include "support/screen_assert.hpp"

#include <algorithm>

#include "codepage/cp850.hpp"

namespace taviro::testing {

std::string TextAt(const ScreenCells& cells, int row, int col, int len) {
  std::string out;
  // Cut at the right edge: five cells asked from the last column but one give two.
  for (int c = col; c < col + len && c <= kScreenCols; ++c) {
    const Cell& cell = cells[row - 1][c - 1];
    AppendUtf8(out, Cp850ToUnicode(cell.ch, cell.line_drawing));
  }
  return out;
}

std::string TextAt(const Screen& screen, int row, int col, int len) {
  return TextAt(screen.cells(), row, col, len);
}

std::string RowText(const ScreenCells& cells, int row) {
  return TextAt(cells, row, 1, kScreenCols);
}
std::string RowText(const Screen& screen, int row) {
  return RowText(screen.cells(), row);
}

std::uint8_t AttrAt(const ScreenCells& cells, int row, int col) {
  return cells[row - 1][col - 1].attr;
}
std::uint8_t AttrAt(const Screen& screen, int row, int col) {
  return screen.At(row, col).attr;
}

bool AttrsAre(const Screen& screen, int row, int col, int len, std::uint8_t attr) {
  // An empty range counts as true.
  for (int c = col; c < col + len; ++c) {
    if (screen.At(row, c).attr != attr) return false;
  }
  return true;
}

std::string Dump(const ScreenCells& cells) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    out += RowText(cells, r);
    out += '\n';
  }
  return out;
}

std::string Bytes(const char* utf8) {
  return Cp(utf8);
}

std::string RepeatUtf8(std::string_view utf8, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += utf8;
  return out;
}

std::string PadUtf8(const char* utf8, int width) {
  // CP850 has one byte per character, so this length is the width in columns. "été" padded to 5
  // gets two blanks, though its UTF-8 form already takes five bytes; a text wider than width comes
  // back whole.
  const int columns = static_cast<int>(Cp(utf8).size());
  return utf8 + std::string(static_cast<std::size_t>(std::max(0, width - columns)), ' ');
}

}  // namespace taviro::testing
