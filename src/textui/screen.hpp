// The virtual 80 x 25 text screen. Drawing never talks to the terminal; the Ui presents
// the screen when the program waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/cells.hpp"

namespace taviro {

// A rectangle of screen cells, 1-based and inclusive.
struct Rect {
  int left = 1;
  int top = 1;
  int right = kScreenCols;
  int bottom = kScreenRows;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kWholeScreen{1, 1, kScreenCols, kScreenRows};

// Six frame characters: top-left, bottom-left, top-right, bottom-right, horizontal,
// vertical.
struct FrameSet {
  std::uint8_t top_left, bottom_left, top_right, bottom_right, horizontal, vertical;
  bool operator==(const FrameSet&) const = default;
};

inline constexpr FrameSet kMenuFrame{218, 192, 191, 217, 196, 179};
inline constexpr FrameSet kMainWindowFrame{213, 212, 184, 190, 205, 179};

class Screen {
 public:
  Screen();

  // Absolute position; text is clipped at the right edge of the screen.
  void FastWrite(std::string_view text, int row, int col, std::uint8_t attr);
  // Row and column counted inside the current window.
  void WindowWrite(std::string_view text, int row, int col, std::uint8_t attr);
  std::string FastRead(int count, int row, int col) const;
  void ChangeAttribute(int count, int row, int col, std::uint8_t attr);

  // Fills the current window with blanks in the current text attribute and puts the
  // output cursor at its top-left.
  void Clear();
  // Text output into the current window, line by line: writes the text at the output
  // cursor and moves to the next line, scrolling the window up when it is full.
  void WriteLine(std::string_view text);

  void SetWindow(Rect rect);
  Rect window() const { return window_; }
  std::uint8_t text_attr() const { return text_attr_; }
  void set_text_attr(std::uint8_t attr) { text_attr_ = attr; }
  // Row of the text output cursor inside the current window.
  int cursor_row() const { return cursor_row_; }
  void set_cursor_row(int row) { cursor_row_ = row; }

  // Draws a frame on the rectangle with the title (when not empty) centred on its top
  // line. Frame cells are marked as line drawing.
  void DrawFrame(Rect rect, const FrameSet& frame, std::uint8_t frame_attr,
                 std::string_view title = {}, std::uint8_t title_attr = 0);

  // Puts back the cells of the rectangle from a saved screen.
  void Restore(const ScreenCells& saved, Rect rect);

  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  Cell& At(int row, int col) { return cells_[row - 1][col - 1]; }
  const ScreenCells& cells() const { return cells_; }
  ScreenCells& cells() { return cells_; }

 private:
  ScreenCells cells_;
  Rect window_ = kWholeScreen;
  std::uint8_t text_attr_ = 0x07;
  int cursor_row_ = 1;  // inside the current window
};

}  // namespace taviro
