// Where a program's terminal bytes go: each byte of an update counted in one category
// (the glyphs of the cells that changed, glyphs written over cells that did not, cursor
// moves, colour and attribute sequences, erases, repeats, the rest), the terminal played
// by libvterm's state layer to know which cell each glyph lands on.
#pragma once

#include <memory>
#include <string_view>

#include "platform/terminal/cells.hpp"
#include "platform/terminal/colour_map.hpp"

namespace taviro::testing {

struct ByteBreakdown {
  // Glyphs, by the cell they land on: the last glyph written on a cell that changed (the
  // floor, less what erases and repeats drew); the same glyph again over a cell that did
  // not change (written through a gap between changed cells); a glyph that does not stay
  // (a cell written over later in the update, or written with something else and back).
  long changed_glyphs = 0;
  long rewritten_glyphs = 0;
  long passing_glyphs = 0;
  // The glyph bytes of the cells that changed (the floor), and the runs they make along
  // the rows: where no erase or repeat draws them, each run costs a cursor move.
  long floor = 0;
  long runs = 0;
  // Cursor moves, by kind, and their count.
  long addresses = 0;       // row and column
  long line_addresses = 0;  // a row or a column alone
  long relative_moves = 0;  // n up, down, right or left
  long control_moves = 0;   // carriage return, line feed, backspace, tab, reverse index
  long moves = 0;
  // Colour and attribute sequences (the character set shifts of a reset among them).
  long sgr = 0;
  long sgr_sequences = 0;
  long resets = 0;  // the bytes of the sequences that turn every attribute off
  long erases = 0;
  long repeats = 0;
  long other = 0;
  long total = 0;

  void Add(const ByteBreakdown& other);
  long Glyphs() const { return changed_glyphs + rewritten_glyphs + passing_glyphs; }
  long Moves() const { return addresses + line_addresses + relative_moves + control_moves; }
};

// Plays a program's output from its start, one update after another.
class OutputBreakdown {
 public:
  OutputBreakdown(int rows, int cols);
  ~OutputBreakdown();
  OutputBreakdown(const OutputBreakdown&) = delete;
  OutputBreakdown& operator=(const OutputBreakdown&) = delete;

  // Bytes before the first counted update (the start-up screen).
  void Play(std::string_view bytes);
  void Resize(int rows, int cols);
  // The bytes that brought the screen from one of the program's screens to the next;
  // every cell counts as changed where `before` is null (a repaint of the whole screen).
  ByteBreakdown Count(std::string_view bytes, const ScreenCells* before, const ScreenCells& after,
                      ColourMode mode);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace taviro::testing
