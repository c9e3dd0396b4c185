/*
 * Runs a program's terminal output through libvterm and compares the resulting screen with the
 * program's own cells. Bytes go in through Feed and At reads one cell back as a SeenCell. Expected
 * brings a program cell to that same form, so that LookAlike can compare the two and Differences
 * can describe the cells that do not match. Positions count from 1 here, but from 0 in libvterm
 * and in the program's array.
 */
#include "support/vterm_screen.hpp"

#include <vterm.h>

#include <algorithm>
#include <sstream>

#include "codepage/cp850.hpp"
#include "codepage/cp850_glyphs.hpp"

namespace taviro::testing {

// The screen belongs to vt and is freed with it, so the destructor frees vt alone.
struct VtermScreen::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
};

VtermScreen::VtermScreen(int rows, int cols)
    : impl_(std::make_unique<Impl>()), rows_(rows), cols_(cols) {
  impl_->vt = vterm_new(rows, cols);
  vterm_set_utf8(impl_->vt, 1);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(impl_->vt);
}

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(impl_->vt, bytes.data(), bytes.size());
}

void VtermScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(impl_->vt, rows, cols);
}

namespace {

// The default is tested first, because libvterm keeps that mark beside an index or an RGB value.
// Adding 1000 puts RGB colours above the palette indexes: red 0, green 0, blue 1 gives 1001.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // A colour given as RGB: not one the program sends.
  return 1000 + (colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

bool Blank(char32_t ch) {
  return ch == U' ';
}

std::string Describe(const SeenCell& cell) {
  std::string text;
  AppendUtf8(text, cell.ch);
  std::ostringstream out;
  out << "'" << text << "' fg " << cell.fg << " bg " << cell.bg << (cell.bold ? " bold" : "")
      << (cell.blink ? " blink" : "") << (cell.reverse ? " reverse" : "")
      << (cell.underline ? " underline" : "");
  return out.str();
}

}  // namespace

SeenCell VtermScreen::At(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &cell);
  SeenCell seen;
  // A cell never written or erased holds 0 and is read as a space, so it matches a blank of the
  // program.
  seen.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  seen.fg = ColourIndex(cell.fg, true);
  seen.bg = ColourIndex(cell.bg, false);
  seen.bold = cell.attrs.bold != 0;
  seen.blink = cell.attrs.blink != 0;
  seen.reverse = cell.attrs.reverse != 0;
  seen.underline = cell.attrs.underline != 0;
  return seen;
}

SeenCell Expected(const Cell& cell, ColourMode mode) {
  const CellStyle style = StyleOfAttribute(mode, cell.attr);
  SeenCell expected;
  expected.ch = Cp850Glyph(cell.ch, cell.line_drawing);
  expected.bold = style.bold;
  expected.blink = style.blink;
  expected.reverse = style.reverse;
  expected.underline = style.underline;
  // In monochrome both colours stay at -1, the terminal's default, so a colour sent by mistake
  // shows up as a difference.
  if (mode != ColourMode::kMonochrome) {
    const PairColours colours = ColoursOfPair(mode, style.pair);
    expected.fg = colours.foreground;
    expected.bg = colours.background;
  }
  return expected;
}

bool LookAlike(const SeenCell& expected, const SeenCell& seen) {
  if (expected.ch != seen.ch || expected.bg != seen.bg || expected.reverse != seen.reverse ||
      expected.underline != seen.underline) {
    return false;
  }
  if (expected.fg != seen.fg || expected.bold != seen.bold) return false;
  return (Blank(expected.ch) && !expected.reverse) || expected.blink == seen.blink;
}

std::string Differences(const ScreenCells& program, ColourMode mode, const VtermScreen& seen) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= seen.rows(); ++row) {
    for (int col = 1; col <= seen.cols(); ++col) {
      const SeenCell got = seen.At(row, col);
      const bool inside = row <= kScreenRows && col <= kScreenCols;
      // Outside the program's screen only the character counts: a coloured blank passes.
      const bool same =
          inside ? LookAlike(Expected(program[row - 1][col - 1], mode), got) : Blank(got.ch);
      if (same) continue;
      // Every differing cell is counted but only the first five are described: seven give five
      // lines, then "... 7 cells differ".
      if (++count <= 5) {
        out << "row " << row << ", column " << col << ": expected "
            << (inside ? Describe(Expected(program[row - 1][col - 1], mode)) : "a blank")
            << ", seen " << Describe(got) << "\n";
      }
    }
  }
  if (count > 5) out << "... " << count << " cells differ\n";
  return out.str();
}

std::string Dump(const VtermScreen& seen) {
  std::string text;
  for (int row = 1; row <= seen.rows(); ++row) {
    for (int col = 1; col <= seen.cols(); ++col) AppendUtf8(text, seen.At(row, col).ch);
    text += "\n";
  }
  return text;
}

}  // namespace taviro::testing
