// The bytes that bring a terminal's screen from what it shows to the program's 80 x 25
// cells: only the cells that look different, the cheapest cursor moves, runs of one
// ASCII character repeated where the terminal can, and of the attributes only what
// changes (one colour, not both; a reset only to turn an attribute off). Pure: the escape
// sequences come from the terminal's description, the ncurses terminal writes the bytes.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/cells.hpp"
#include "platform/terminal/colour_map.hpp"

namespace taviro {

// The escape sequences of one terminal, as its terminfo description gives them; empty
// where it has none.
struct TerminalCodes {
  std::string reset;                       // every attribute off, the terminal's own colours
  std::array<std::string, 16> foreground;  // ANSI colour numbers
  std::array<std::string, 8> background;
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string underline;
  // Every cell blank, the cursor at the top-left: in the colours set before it where the
  // erase keeps the background, else in the terminal's own (after the reset).
  std::string clear_screen;
  // Cursor moves. The address of a cell (row and column from 0), asked for only when a
  // move is planned: working out all 2,000 from the description at start-up would take
  // longer than the rest of the terminal's set-up. Empty where the terminal has none.
  std::function<std::string(int row, int col)> cursor_address;
  std::string home;                                     // to the top-left cell
  std::array<std::string, kScreenCols> column_address;  // to column n, the row kept
  std::array<std::string, kScreenCols> forward;         // n columns right (forward[1]: one)
  std::array<std::string, kScreenCols> back;            // n columns left (back[1]: one)
  std::array<std::string, kScreenRows> row_address;     // to row n, the column kept
  std::array<std::string, kScreenRows> down;            // n rows down, the column kept
  std::array<std::string, kScreenRows> up;              // n rows up, the column kept
  std::string carriage_return;
  // To the next tab stop; the stops are every tab_width columns (0: no tab).
  std::string tab;
  int tab_width = 0;
  // The glyph just written, n times more (repeat[n]), the cursor past them; asked for
  // ASCII glyphs only.
  std::array<std::string, kScreenCols> repeat;
  // Writing the last column: with auto margins and no wrap glitch the cursor wraps to
  // the next row, and at the bottom right the screen would scroll.
  bool auto_margins = true;
  bool wrap_glitch = true;
  std::string margins_off;
  std::string margins_on;
  // Erasing blanks: to the end of the row, or n cells from the cursor (erase[n]); the
  // cursor stays. Erased cells take the background colour only where the terminal says
  // so (back colour erase); elsewhere they take the terminal's own.
  std::string erase_line;
  std::array<std::string, kScreenCols + 1> erase{};
  bool erase_keeps_background = false;
};

// The usual ANSI terminal's sequences (xterm with 16 colours): for tests.
TerminalCodes AnsiCodes();

class ScreenPainter {
 public:
  ScreenPainter(TerminalCodes codes, ColourMode mode);

  // The bytes that make the terminal show the cells. The first update, and the first
  // after Forget, clears the terminal (beyond the 80 x 25 cells too: in light grey on
  // black where the erase keeps the background, else in the terminal's own colours) and
  // draws every cell that does not look like the clear's blank.
  const std::string& Update(const ScreenCells& cells);
  // What the terminal shows is unknown now (it was resized larger, or used by another
  // program): the next update clears it, draws everything and sets every attribute.
  void Forget();
  // The terminal may have moved the cursor (it was resized): the next move is an address.
  void LoseCursor() { row_ = col_ = -1; }
  // Something else may have changed the terminal's attributes: the next update sets them.
  void LosePen() { pen_known_ = false; }
  // The terminal's width. Where it is the screen's, a glyph in the last column takes the
  // cursor to the next row (with auto margins); where it is wider, or unknown (0), the
  // cursor's place past the last column is not relied on.
  void SetTerminalWidth(int cols) { exact_width_ = cols == kScreenCols; }

 private:
  struct Pen {
    std::int8_t fg = -1;  // ANSI number, -1 unknown (or, in monochrome, the terminal's own)
    std::int8_t bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
  };
  // What a cell needs of the pen: which parts it shows.
  struct Need {
    Pen pen;
    bool fg = true;
    bool bold = true;
    bool blink = true;
  };

  const Need& NeedOf(const Cell& cell) const;
  // The pen draws a cell of that need right.
  bool Draws(const Pen& pen, const Need& need) const;
  bool Fits(const Need& need) const;  // the pen as it stands draws the cell right
  // The terminal shows the cell already.
  bool ShowsAlready(int row, int col, const Cell& wanted) const;
  void Shown(int row, int col, const Cell& cell);
  // Where the cell's glyph stands in glyphs_ and blank_.
  static std::size_t GlyphIndex(const Cell& cell) {
    return cell.ch + (cell.line_drawing ? 256u : 0u);
  }
  const std::string& Glyph(const Cell& cell) const;
  void SetPen(const Need& need);
  void AddSgr(const std::string& code);
  // A way along the cursor's row, from one column to another.
  struct Across {
    enum How { kNone, kForward, kBack, kColumn, kRewrite, kTab };
    std::size_t cost = 0;
    How how = kNone;
    int tabs = 0;  // kTab: this many tabs, then forward or back to the column
  };
  // A way from the cursor's row to another, the column kept.
  struct Vertical {
    enum How { kNone, kDown, kUp, kRow };
    std::size_t cost = 0;
    How how = kNone;
  };
  // A way from the cursor to a cell: an address, or to the row (from the cursor's column
  // or after a carriage return) and then along the row.
  struct Move {
    enum Way { kNone, kAddress, kHome, kKeepColumn, kReturn, kWrap };
    std::size_t cost = 0;
    Way way = kNone;
    Vertical vertical;
    Across across;
  };
  // The unchanged cells of the row from `from` up to `col`, written again with the pen as
  // it stands; none when one of them needs another pen.
  std::size_t RewriteCost(const ScreenCells& cells, int row, int from, int col) const;
  // A cell still to draw in another pen may be written over on the way with a blank in
  // the pen as it stands (one byte, cheaper than a move past it): its own pen's pass
  // draws it later.
  bool Placeholder(int row, int col) const;
  // Where a tab from the column takes the cursor.
  int NextTabStop(int col) const;
  Across PlanAcross(const ScreenCells& cells, int row, int from, int col) const;
  Vertical PlanVertical(int row) const;
  Move PlanMove(const ScreenCells& cells, int row, int col) const;
  // The cheapest way from the cursor to the cell, unchanged cells in between rewritten
  // where that is shorter. True when the cursor still waits on the last column of the row
  // before: the cell's glyph must come next.
  bool MoveTo(const ScreenCells& cells, int row, int col);
  void Put(const Cell& cell, int row, int col);
  // The cursor once a glyph is written in the last column (col_ past it).
  void PastTheLastColumn();
  // The next glyph goes to the first cell of the next row (the terminal waits to wrap).
  bool GlyphWraps() const;
  // After the cell's glyph: the same glyph over the next cells of the row that the pen
  // draws, up to the last one still to draw, where repeating it is shorter.
  void Repeat(const ScreenCells& cells, int row, int col);
  // Erases the blanks from the cursor on, where that is shorter than writing them; false
  // when the cell is not drawn that way.
  bool Erase(const ScreenCells& cells, int row, int col);
  // Reaches the cell by erasing from the cursor to the end of the row, where every cell on
  // the way is a blank of the cell's pen: no move at all.
  bool EraseOnTheWay(const ScreenCells& cells, int row, int col);
  bool SameBlank(const Cell& cell, const Need& need) const;
  // Moves to the cell and draws it, or erases from it on.
  void Draw(const ScreenCells& cells, int row, int col);
  // The orders of drawing the changed cells: row by row, or one pen at a time (each pass
  // draws, row by row, the cells the pen as it stands can draw), which sends fewer colour
  // changes where colours alternate (a chart's bars, a table's frame and values). Each
  // pass may also go down a column where the cell below is nearer than the next cell of
  // the row: a frame's sides cost one row down and one column back per cell.
  void RowByRow(const ScreenCells& cells);
  void PenByPen(const ScreenCells& cells);
  // One pass of PenByPen: the cells the pen as it stands draws, from changed_[first] on,
  // down the columns or along the rows only. True when going down a column was nearer
  // somewhere.
  bool DrawWithPen(const ScreenCells& cells, std::size_t first, bool down_columns);

  // What the painter knows of the terminal and of the cells still to draw, to try one
  // order and then another.
  struct Known {
    ScreenCells shown;
    std::bitset<kScreenRows * kScreenCols> cleared;
    bool known;
    Pen pen;
    bool pen_known;
    int row;
    int col;
    std::array<bool, kScreenRows * kScreenCols> pending;
    std::size_t sgr_end;
  };
  Known Save() const {
    return {shown_, cleared_, known_, pen_, pen_known_, row_, col_, pending_, sgr_end_};
  }
  void Restore(const Known& known);
  // The terminal cleared (when it can be) before an update that knows nothing of it.
  void Clear();
  // Only the clear sent yet, every changed cell to draw.
  void StartOrder();

  // The cursor address of the cell, asked of the codes the first time.
  const std::string& Address(int row, int col) const;

  TerminalCodes codes_;
  std::string attributes_off_;  // the reset, once the character sets are set
  bool can_repeat_ = false;
  bool exact_width_ = false;
  ColourMode mode_;
  mutable std::array<std::string, kScreenRows * kScreenCols> addresses_{};
  mutable std::array<bool, kScreenRows * kScreenCols> address_known_{};
  std::array<Pen, 256> pens_{};                   // the pen of each attribute
  std::array<std::string, 512> glyphs_{};         // UTF-8, line_drawing adds 256
  std::array<bool, 512> blank_{};                 // the glyph is a space
  std::array<std::array<Need, 2>, 256> needs_{};  // of each attribute, [1] for a blank
  ScreenCells shown_{};
  // The cells that show the clear's blank, in the pen it cleared with.
  std::bitset<kScreenRows * kScreenCols> cleared_;
  Pen cleared_pen_;
  bool known_ = false;
  Pen pen_;
  bool pen_known_ = false;
  int row_ = -1;  // the cursor; -1 unknown
  int col_ = -1;  // -1 unknown; kScreenCols: past the last column (only a carriage return,
                  // an address or a glyph for the next row's first cell moves it surely)
  std::size_t sgr_end_ = std::string::npos;  // where the last SGR sequence ends in out_
  std::string out_;
  std::string cleared_with_;  // what each order starts with: the clear, or nothing
  std::string other_;         // the order that lost
  std::vector<int> changed_;  // row * kScreenCols + column of the cells to draw
  std::array<bool, kScreenRows * kScreenCols> pending_{};  // changed, not drawn yet
};

}  // namespace taviro
