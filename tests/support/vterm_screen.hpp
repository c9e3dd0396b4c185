// A terminal emulator in memory (libvterm): it takes the bytes a program wrote to its
// terminal and holds the screen a real terminal would show, cell by cell, so that a test
// can compare it with the program's own screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/cells.hpp"
#include "platform/terminal/colour_map.hpp"

namespace taviro::testing {

// One cell as the terminal shows it. Colours are palette indexes, -1 for the
// terminal's default colour.
struct SeenCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const SeenCell&) const = default;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Row and column from 1.
  SeenCell At(int row, int col) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int rows_;
  int cols_;
};

// The cell as the terminal must show the program's cell in the colour mode.
SeenCell Expected(const Cell& cell, ColourMode mode);

// Whether two cells look the same: the character, the colours and the attributes, but
// for the blinking of a blank, which cannot be seen unless it is in reverse video.
bool LookAlike(const SeenCell& expected, const SeenCell& seen);

// The differences between the program's 80 x 25 screen and the top-left of the
// terminal's screen (the rest of a larger terminal must be blank), described for a
// failure message; empty when they look alike.
std::string Differences(const ScreenCells& program, ColourMode mode, const VtermScreen& seen);

// The screen's text as UTF-8 lines, for failure messages.
std::string Dump(const VtermScreen& seen);

}  // namespace taviro::testing
