/*
 * Keeps the text screen as a grid of cells addressed from 1 and does all drawing by changing
 * cells. Window writes are turned into absolute positions, clipped, and handed to the absolute
 * write, which skips cells off the screen. SetWindow holds the current window inside the grid, so
 * clearing and scrolling index cells without a check. Line output also depends on the text
 * attribute and the cursor row.
 */
#include "textui/screen.hpp"

#include <algorithm>

namespace taviro {

namespace {

bool OnScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

}  // namespace

Screen::Screen() {
  for (auto& row : cells_) row.fill(Cell{' ', 0x07, false});
}

void Screen::FastWrite(std::string_view text, int row, int col, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    // Skips rather than stops, so text starting left of column 1 still shows the part that reaches
    // the screen.
    if (!OnScreen(row, c)) continue;
    At(row, c) = Cell{static_cast<std::uint8_t>(text[i]), attr, false};
  }
}

void Screen::WindowWrite(std::string_view text, int row, int col, std::uint8_t attr) {
  const int abs_row = window_.top + row - 1;
  if (abs_row < window_.top || abs_row > window_.bottom) return;
  // With a window from column 10 to 20, col 5 gives column 14 and room for 7 characters; a start
  // past the right edge gives room 0.
  const int abs_col = window_.left + col - 1;
  // Clipped at the right edge of the window.
  const int room = std::max(0, window_.right - abs_col + 1);
  FastWrite(text.substr(0, static_cast<std::size_t>(room)), abs_row, abs_col, attr);
}

// Stops at the first cell off the screen, so the result can be shorter than count.
std::string Screen::FastRead(int count, int row, int col) const {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (!OnScreen(row, col + i)) break;
    text.push_back(static_cast<char>(At(row, col + i).ch));
  }
  return text;
}

void Screen::ChangeAttribute(int count, int row, int col, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (OnScreen(row, col + i)) At(row, col + i).attr = attr;
  }
}

void Screen::Clear() {
  for (int r = window_.top; r <= window_.bottom; ++r) {
    for (int c = window_.left; c <= window_.right; ++c) At(r, c) = Cell{' ', text_attr_, false};
  }
  cursor_row_ = 1;
}

void Screen::WriteLine(std::string_view text) {
  const int height = window_.Height();
  // Scrolling waits for the next write, so the last row stays filled until then. At height 25 the
  // cursor stands at 26 after a full window; the rows move up, row 25 is blanked and takes the
  // text.
  if (cursor_row_ > height) {
    // Scroll the window up by one line.
    for (int r = window_.top; r < window_.bottom; ++r) {
      for (int c = window_.left; c <= window_.right; ++c) At(r, c) = At(r + 1, c);
    }
    for (int c = window_.left; c <= window_.right; ++c) {
      At(window_.bottom, c) = Cell{' ', text_attr_, false};
    }
    cursor_row_ = height;
  }
  WindowWrite(text, cursor_row_, 1, text_attr_);
  ++cursor_row_;
}

void Screen::Restore(const ScreenCells& saved, Rect rect) {
  for (int r = std::max(rect.top, 1); r <= std::min(rect.bottom, kScreenRows); ++r) {
    for (int c = std::max(rect.left, 1); c <= std::min(rect.right, kScreenCols); ++c) {
      At(r, c) = saved[r - 1][c - 1];
    }
  }
}

void Screen::SetWindow(Rect rect) {
  rect.left = std::clamp(rect.left, 1, kScreenCols);
  // Uses the left edge already clamped, so the window keeps at least one column; the rows below
  // work the same way.
  rect.right = std::clamp(rect.right, rect.left, kScreenCols);
  rect.top = std::clamp(rect.top, 1, kScreenRows);
  rect.bottom = std::clamp(rect.bottom, rect.top, kScreenRows);
  window_ = rect;
  cursor_row_ = 1;
}

void Screen::DrawFrame(Rect rect, const FrameSet& frame, std::uint8_t frame_attr,
                       std::string_view title, std::uint8_t title_attr) {
  auto put = [&](int row, int col, std::uint8_t ch) {
    if (OnScreen(row, col)) At(row, col) = Cell{ch, frame_attr, true};
  };
  for (int c = rect.left + 1; c < rect.right; ++c) {
    put(rect.top, c, frame.horizontal);
    put(rect.bottom, c, frame.horizontal);
  }
  for (int r = rect.top + 1; r < rect.bottom; ++r) {
    put(r, rect.left, frame.vertical);
    put(r, rect.right, frame.vertical);
  }
  put(rect.top, rect.left, frame.top_left);
  put(rect.bottom, rect.left, frame.bottom_left);
  put(rect.top, rect.right, frame.top_right);
  put(rect.bottom, rect.right, frame.bottom_right);
  if (!title.empty()) {
    const int inner = rect.Width() - 2;
    const int len = std::min(static_cast<int>(title.size()), std::max(inner, 0));
    // An odd spare column goes to the right: left 49, inner width 23 and a title of 6 give column
    // 58.
    const int col = rect.left + 1 + (inner - len) / 2;
    FastWrite(title.substr(0, static_cast<std::size_t>(len)), rect.top, col, title_attr);
  }
}

}  // namespace taviro
