#include "platform/terminal/screen_painter.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/vterm_screen.hpp"

namespace taviro {
namespace {

using testing::Differences;
using testing::VtermScreen;

ScreenCells Blank(std::uint8_t attr = 0x07) {
  ScreenCells cells;
  for (auto& row : cells) {
    for (Cell& cell : row) cell = {' ', attr, false};
  }
  return cells;
}

void Write(ScreenCells& cells, int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[row][col + static_cast<int>(i)] = {static_cast<std::uint8_t>(text[i]), attr, false};
  }
}

std::size_t Count(const std::string& bytes, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// What a terminal cleared to light grey on black shows of the cells once a painter has
// drawn them, after a blank screen where `from_blank`: the differences, empty when right.
std::string DifferencesOnAFreshTerminal(const ScreenCells& cells, bool from_blank) {
  VtermScreen terminal(kScreenRows, kScreenCols);
  terminal.Feed(AnsiCodes().reset + "\x1b[37;40m\x1b[2J");
  ScreenPainter fresh(AnsiCodes(), ColourMode::kSixteen);
  if (from_blank) terminal.Feed(fresh.Update(Blank()));
  terminal.Feed(fresh.Update(cells));
  return Differences(cells, ColourMode::kSixteen, terminal);
}

// Screens of every kind of cell: random runs of text, blanks, frames and blocks in random
// attributes, changing a little or a lot from one to the next.
class RandomScreens {
 public:
  explicit RandomScreens(unsigned seed) : random_(seed) {}
  ScreenCells Next(const ScreenCells& before) {
    ScreenCells cells = before;
    const int runs = Pick(1, 60);
    for (int r = 0; r < runs; ++r) {
      const int row = Pick(0, kScreenRows - 1);
      const int col = Pick(0, kScreenCols - 1);
      const int length = Pick(1, kScreenCols - col);
      const auto attr = static_cast<std::uint8_t>(Pick(0, 255));
      const int kind = Pick(0, 5);
      // Kind 5: one glyph all along, as a frame's side or a row of dashes.
      const std::uint8_t same = kBytes[Pick(0, sizeof kBytes - 1)];
      for (int c = col; c < col + length; ++c) {
        const std::uint8_t ch = kind == 0   ? ' '
                                : kind == 5 ? same
                                            : kBytes[Pick(0, sizeof kBytes - 1)];
        cells[row][c] = {ch, attr, kind == 4};
      }
    }
    return cells;
  }

  // What another program may leave on the terminal: text in colours, anywhere, and its
  // colours still set.
  std::string Scribble(int rows, int cols) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
      bytes += "\x1b[" + std::to_string(Pick(1, rows)) + ";" + std::to_string(Pick(1, cols)) +
               "H\x1b[" + std::to_string(Pick(30, 37)) + ";" + std::to_string(Pick(40, 47)) + "m" +
               std::string(static_cast<std::size_t>(Pick(1, 30)), 'q');
    }
    return bytes;
  }

 private:
  static constexpr std::uint8_t kBytes[] = {' ',  'a',  'Z',  0x82, 0xB3, 0xC4, 0xDB,
                                            0xB1, 0xD5, 0x00, 0xFF, 0x18, '7',  '-'};
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  std::mt19937 random_;
};

struct PainterCase {
  const char* name;
  ColourMode mode;
  void (*change)(TerminalCodes&);
};

class PainterOnATerminalTest : public ::testing::TestWithParam<PainterCase> {};

// Whatever the screens, the terminal ends up showing each of them.
TEST_P(PainterOnATerminalTest, TheTerminalShowsEveryScreen) {
  TerminalCodes codes = AnsiCodes();
  GetParam().change(codes);
  ScreenPainter painter(codes, GetParam().mode);
  painter.SetTerminalWidth(kScreenCols);
  VtermScreen terminal(kScreenRows, kScreenCols);
  RandomScreens screens(12);
  ScreenCells cells = Blank();
  for (int i = 0; i < 300; ++i) {
    cells = screens.Next(cells);
    if (i % 50 == 49) {
      // As after another program: the terminal shows anything, the painter knows nothing.
      terminal.Feed(screens.Scribble(kScreenRows, kScreenCols));
      painter.Forget();
    } else if (i % 50 == 24) {
      // As after a resize that shrank the terminal, and a mouse mode that ncurses set.
      terminal.Feed("\x1b[1;1H\x1b[m");
      painter.LoseCursor();
      painter.LosePen();
    }
    terminal.Feed(painter.Update(cells));
    ASSERT_EQ(Differences(cells, GetParam().mode, terminal), "") << "screen " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PainterOnATerminalTest,
    ::testing::Values(
        PainterCase{"sixteen_colours", ColourMode::kSixteen, [](TerminalCodes&) {}},
        PainterCase{"eight_colours", ColourMode::kEight, [](TerminalCodes&) {}},
        PainterCase{"monochrome", ColourMode::kMonochrome, [](TerminalCodes&) {}},
        // Erasing would leave the terminal's own background: blanks are written.
        PainterCase{"no_back_colour_erase", ColourMode::kSixteen,
                    [](TerminalCodes& c) { c.erase_keeps_background = false; }},
        // As tmux and screen: no back colour erase, no erase of n cells, no repeat, a
        // reverse index to go up, a reset that joins nothing.
        PainterCase{"tmux", ColourMode::kSixteen,
                    [](TerminalCodes& c) {
                      c.erase_keeps_background = false;
                      c.erase = {};
                      c.repeat = {};
                      c.up[1] = "\x1bM";
                      c.reset = "\x1b[m\x0f";
                    }},
        // Only the cursor address to move with, no clear, and a reset that joins nothing.
        PainterCase{"address_only", ColourMode::kEight,
                    [](TerminalCodes& c) {
                      c.column_address = {};
                      c.row_address = {};
                      c.forward = {};
                      c.back = {};
                      c.up = {};
                      c.down = {};
                      c.home.clear();
                      c.tab.clear();
                      c.carriage_return.clear();
                      c.erase_line.clear();
                      c.erase = {};
                      c.repeat = {};
                      c.clear_screen.clear();
                      c.reset = "\x1b[m\x0f";
                    }},
        // The last column wraps: the bottom-right cell is written with the margins off.
        PainterCase{"no_wrap_glitch", ColourMode::kSixteen,
                    [](TerminalCodes& c) { c.wrap_glitch = false; }}),
    [](const ::testing::TestParamInfo<PainterCase>& param) { return param.param.name; });

TEST(ScreenPainterTest, AnUnchangedScreenSendsNothing) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  Write(cells, 3, 10, "Fichiers", 0x70);
  painter.Update(cells);
  EXPECT_EQ(painter.Update(cells), "");
}

struct BytesCase {
  const char* what;
  std::uint8_t before;
  std::uint8_t after;
  const char* text;
  std::string bytes;  // what the update sends once at the cell
};

// One cell changes its attribute: only what changes goes out, in one sequence, and light
// grey on black (the terminal's reset colours on a PC) is set like any other colour.
TEST(ScreenPainterTest, OnlyTheColoursThatChangeAreSent) {
  const BytesCase cases[] = {
      {"the foreground only", 0x17, 0x1F, "x", "\x1b[97mx"},
      {"the background only", 0x17, 0x27, "x", "\x1b[42mx"},
      {"both", 0x17, 0x2E, "x", "\x1b[93;42mx"},
      {"back to light grey on black", 0x1F, 0x07, "x", "\x1b[37;40mx"},
      {"a blank in its own colours", 0x1F, 0x24, " ", "\x1b[31;42m "},
      {"blinking", 0x07, 0x87, "x", "\x1b[5mx"},
      {"no longer blinking: the reset, then the colours", 0x87, 0x07, "x", "\x1b[0;37;40mx"},
  };
  for (const BytesCase& c : cases) {
    ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
    // A screen of letters in the first attribute: the pen is that attribute's.
    ScreenCells cells = Blank();
    for (int row = 0; row < kScreenRows; ++row)
      Write(cells, row, 0, std::string(80, 'a'), c.before);
    painter.Update(cells);
    ScreenCells next = cells;
    Write(next, 5, 10, c.text, c.after);
    EXPECT_EQ(painter.Update(next), "\x1b[6;11H" + c.bytes) << c.what;
  }
}

// A chart's bars alternate two colours: drawn one colour at a time, the colours are set
// once each, not at every bar.
TEST(ScreenPainterTest, AlternatingColoursAreDrawnOneColourAtATime) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  painter.Update(cells);
  for (int row = 5; row < 20; ++row) {
    for (int col = 10; col < 50; col += 3) {
      cells[row][col] = {0xDB, 0x0E, false};
      cells[row][col + 1] = {0xB1, 0x0B, false};
    }
  }
  const std::string bytes = painter.Update(cells);
  // The glyphs hold no "m": each is the end of a colour sequence.
  EXPECT_LE(Count(bytes, "m"), 2u) << bytes;
  EXPECT_EQ(DifferencesOnAFreshTerminal(cells, false), "");
}

// A row that becomes blank is erased to its end rather than written blank by blank.
TEST(ScreenPainterTest, ARowThatBecomesBlankIsErased) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  Write(cells, 7, 0, std::string(80, 'x'), 0x07);
  painter.Update(cells);
  const std::string bytes = painter.Update(Blank());
  // The first update ended past the row's last column: back to its start.
  EXPECT_EQ(bytes, "\r\x1b[K");
}

struct MoveCase {
  const char* what;
  void (*change)(TerminalCodes&);
  int row1, col1, row2, col2;  // the two cells that change, in this order
  std::string between;         // what goes out between their glyphs
  std::string setup = {};      // sent to the terminal first
  int width = kScreenCols;     // of the terminal
};

// Tab stops every four columns in place of eight.
std::string TabStopsEveryFour() {
  std::string bytes = "\x1b[3g";
  for (int col = 4; col < kScreenCols; col += 4) {
    bytes += "\x1b[1;" + std::to_string(col + 1) + "H\x1bH";
  }
  return bytes;
}

// The cheapest move between two changed cells, among those the terminal has.
TEST(ScreenPainterTest, TheCheapestMoveTheTerminalHasIsUsed) {
  const auto keep = [](TerminalCodes&) {};
  const MoveCase cases[] = {
      {"one row down, the column kept, and back", keep, 5, 20, 6, 18, "\n\b\b\b"},
      {"without a move left: to the column", [](TerminalCodes& c) { c.back = {}; }, 5, 20, 6, 18,
       "\n\x1b[19G"},
      {"without a move down: an address", [](TerminalCodes& c) { c.down = {}; }, 5, 20, 6, 18,
       "\x1b[7;19H"},
      {"tabs to a stop", keep, 5, 2, 5, 16, "\t\t"},
      {"a tab past the last stop reaches the last column", keep, 5, 73, 5, 79, "\t"},
      {"without tabs: forward", [](TerminalCodes& c) { c.tab.clear(); }, 5, 73, 5, 79, "\x1b[5C"},
      {"tab stops of another width", [](TerminalCodes& c) { c.tab_width = 4; }, 5, 2, 5, 16,
       "\t\t\t\t", TabStopsEveryFour()},
      {"past the last column, the next glyph goes to the next row", keep, 5, 79, 6, 0, ""},
      {"past the last column, the next row's cells written up to the cell", keep, 5, 79, 6, 2,
       "  "},
      {"a wider terminal does not wrap there", keep, 5, 79, 6, 0, "\r\n", "", 100},
  };
  for (const MoveCase& c : cases) {
    TerminalCodes codes = AnsiCodes();
    c.change(codes);
    ScreenPainter painter(codes, ColourMode::kSixteen);
    painter.SetTerminalWidth(c.width);
    ScreenCells cells = Blank();
    VtermScreen terminal(kScreenRows, c.width);
    terminal.Feed(c.setup);
    terminal.Feed(painter.Update(cells));
    cells[c.row1][c.col1] = {'x', 0x07, false};
    cells[c.row2][c.col2] = {'y', 0x07, false};
    const std::string bytes = painter.Update(cells);
    const std::size_t x = bytes.find('x');
    ASSERT_NE(x, std::string::npos) << c.what;
    EXPECT_EQ(bytes.substr(x + 1), c.between + "y") << c.what;
    terminal.Feed(bytes);
    EXPECT_EQ(Differences(cells, ColourMode::kSixteen, terminal), "") << c.what;
  }
}

// A frame around text of another colour: its sides are drawn down the columns, one row
// down and one column back per cell, not with a move along every row.
TEST(ScreenPainterTest, AFramesSidesAreDrawnDownTheColumns) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  painter.Update(cells);
  for (int col = 1; col < 79; ++col) {
    cells[3][col] = {0xC4, 0x07, false};
    cells[23][col] = {0xC4, 0x07, false};
  }
  for (int row = 4; row < 23; ++row) {
    cells[row][1] = {0xB3, 0x07, false};
    cells[row][78] = {0xB3, 0x07, false};
    Write(cells, row, 10, "12.5", 0x0F);
    Write(cells, row, 50, "7", 0x0F);
  }
  const std::string bytes = painter.Update(cells);
  // Both sides, the top one's first cell apart.
  EXPECT_GE(Count(bytes, "\xe2\x94\x82\n\b\xe2\x94\x82"), 2u * 17u) << bytes;
  EXPECT_EQ(DifferencesOnAFreshTerminal(cells, true), "");
}

// A menu bar's hot letters, in another colour: the words are written in one go, a blank
// in each letter's place, and the letters after in their colour.
TEST(ScreenPainterTest, ALetterOfAnotherColourIsPassedWithABlank) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  painter.Update(cells);
  Write(cells, 0, 0, "  Fichiers   Criteres   Automatique   Graphiques   Options   Liste  ", 0x70);
  for (const int col : {2, 13, 24, 38, 51, 61}) cells[0][col].attr = 0x74;
  const std::string bytes = painter.Update(cells);
  const std::string words = "\x1b[30;47m   ichiers    riteres    utomatique    raphiques";
  EXPECT_EQ(bytes.substr(0, words.size()), words) << bytes;
  EXPECT_EQ(DifferencesOnAFreshTerminal(cells, true), "");
}

struct VerticalCase {
  const char* what;
  int row, col;        // the cell that changes
  std::string before;  // what goes out before its glyph
};

// To another row with the column kept: up or down by a count, or to the row, whichever
// is shorter; the top-left cell by the home sequence.
TEST(ScreenPainterTest, OtherRowsAreReachedWithTheColumnKept) {
  // The cursor stands after the cell (20, 30) that the update before drew.
  const VerticalCase cases[] = {
      {"two rows up", 18, 31, "\x1b[2A"},
      {"far up: to the row", 3, 31, "\x1b[4d"},
      {"one row down", 21, 31, "\n"},
      {"the top-left cell", 0, 0, "\x1b[H"},
  };
  for (const VerticalCase& c : cases) {
    ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
    ScreenCells cells = Blank();
    painter.Update(cells);
    cells[20][30] = {'x', 0x07, false};
    painter.Update(cells);
    cells[c.row][c.col] = {'y', 0x07, false};
    EXPECT_EQ(painter.Update(cells), c.before + "y") << c.what;
  }
  // Four rows down: a count rather than four line feeds.
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  ScreenCells cells = Blank();
  painter.Update(cells);
  cells[5][20] = {'x', 0x07, false};
  painter.Update(cells);
  cells[5][21] = {'x', 0x07, false};
  cells[9][22] = {'y', 0x07, false};
  EXPECT_EQ(painter.Update(cells), "x\x1b[4By");
}

struct RepeatCase {
  const char* what;
  std::uint8_t ch;
  int from, to;  // the run of cells that changes, last one included
  std::string bytes;
};

// A run of one ASCII character: written once and repeated. Other glyphs are written out
// (tmux repeats ASCII alone), and a repeat never stops on the column before the last,
// which libvterm takes for the last.
TEST(ScreenPainterTest, ARunOfOneCharacterIsRepeated) {
  const RepeatCase cases[] = {
      {"dashes", '-', 10, 39, "\x1b[6;11H-\x1b[29b"},
      {"a double line", 0xCD, 10, 12, "\x1b[6;11H\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"},
      {"up to the last column", '-', 50, 79, "\x1b[6;51H-\x1b[29b"},
      {"up to the column before", '-', 50, 78, "\x1b[6;51H-\x1b[27b-"},
  };
  for (const RepeatCase& c : cases) {
    ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
    VtermScreen terminal(kScreenRows, kScreenCols);
    ScreenCells cells = Blank();
    terminal.Feed(painter.Update(cells));
    for (int col = c.from; col <= c.to; ++col) cells[5][col] = {c.ch, 0x07, false};
    cells[6][0] = {'x', 0x07, false};  // after the run, a cell of its own
    const std::string bytes = painter.Update(cells);
    EXPECT_EQ(bytes.substr(0, c.bytes.size()), c.bytes) << c.what;
    terminal.Feed(bytes);
    EXPECT_EQ(Differences(cells, ColourMode::kSixteen, terminal), "") << c.what;
  }
}

// After Forget the terminal is cleared, beyond the 80 x 25 cells too: in light grey on
// black where the erase keeps the background, else in the terminal's own colours. The
// blanks that look like the clear's are not drawn again.
TEST(ScreenPainterTest, AnUpdateAfterForgetClearsTheTerminal) {
  ScreenCells cells = Blank();
  Write(cells, 3, 5, "x", 0x07);
  const struct {
    ColourMode mode;
    bool erase_keeps_background;
    std::string bytes;
    int background;  // beyond the screen
  } cases[] = {
      {ColourMode::kSixteen, true, "\x1b(B\x1b[0;37;40m\x1b[H\x1b[2J\x1b[4;6Hx", 0},
      {ColourMode::kMonochrome, true, "\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[4;6Hx", -1},
      {ColourMode::kSixteen, false, "\x1b(B\x1b[m\x1b[H\x1b[2J", -1},
  };
  for (const auto& c : cases) {
    TerminalCodes codes = AnsiCodes();
    codes.erase_keeps_background = c.erase_keeps_background;
    ScreenPainter painter(codes, c.mode);
    painter.Update(Blank(0x1E));
    painter.Forget();
    VtermScreen larger(kScreenRows + 5, kScreenCols + 20);
    larger.Feed("\x1b[44m\x1b[2J\x1b[30;100Hz");
    const std::string bytes = painter.Update(cells);
    EXPECT_EQ(bytes.substr(0, c.bytes.size()), c.bytes);
    larger.Feed(bytes);
    EXPECT_EQ(Differences(cells, c.mode, larger), "");
    EXPECT_EQ(larger.At(30, 100).bg, c.background);
  }
}

}  // namespace
}  // namespace taviro
