#include "platform/terminal/screen_painter.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "codepage/cp850.hpp"
#include "codepage/cp850_glyphs.hpp"

namespace taviro {

namespace {

// Unchanged cells between two changed ones are written again, rather than skipped with a
// cursor move, only over this many columns.
constexpr int kLongestRewrite = 12;

// Rows the cursor goes down one at a time, rather than with an address, at most.
constexpr int kLongestDown = 3;

constexpr std::size_t kNoWay = std::numeric_limits<std::size_t>::max();

std::size_t CostOf(const std::string& code) {
  return code.empty() ? kNoWay : code.size();
}

// A select graphic rendition sequence with numbers only, which joins another into one.
bool JoinableSgr(const std::string& code) {
  if (code.size() < 3 || code[0] != '\x1b' || code[1] != '[' || code.back() != 'm') return false;
  for (std::size_t i = 2; i + 1 < code.size(); ++i) {
    if ((code[i] < '0' || code[i] > '9') && code[i] != ';') return false;
  }
  return true;
}

}  // namespace

TerminalCodes AnsiCodes() {
  TerminalCodes codes;
  codes.reset = "\x1b(B\x1b[m";
  for (int n = 0; n < 8; ++n) {
    codes.foreground[n] = "\x1b[3" + std::to_string(n) + "m";
    codes.foreground[n + 8] = "\x1b[9" + std::to_string(n) + "m";
    codes.background[n] = "\x1b[4" + std::to_string(n) + "m";
  }
  codes.bold = "\x1b[1m";
  codes.blink = "\x1b[5m";
  codes.reverse = "\x1b[7m";
  codes.underline = "\x1b[4m";
  codes.cursor_address = [](int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  };
  for (int col = 0; col < kScreenCols; ++col) {
    codes.column_address[col] = "\x1b[" + std::to_string(col + 1) + "G";
    codes.forward[col] = col == 1 ? "\x1b[C" : "\x1b[" + std::to_string(col) + "C";
    codes.back[col] = col == 1 ? "\b" : "\x1b[" + std::to_string(col) + "D";
  }
  codes.forward[0].clear();
  codes.back[0].clear();
  codes.carriage_return = "\r";
  codes.tab = "\t";
  codes.tab_width = 8;
  codes.down = "\n";
  codes.margins_off = "\x1b[?7l";
  codes.margins_on = "\x1b[?7h";
  codes.erase_line = "\x1b[K";
  for (int n = 1; n <= kScreenCols; ++n) codes.erase[n] = "\x1b[" + std::to_string(n) + "X";
  codes.erase_keeps_background = true;
  return codes;
}

ScreenPainter::ScreenPainter(TerminalCodes codes, ColourMode mode)
    : codes_(std::move(codes)), mode_(mode) {
  // A few single moves may be shorter than the move with a count ("\b\b" and "\x1b[2D").
  for (std::size_t n = 2; n < kScreenCols; ++n) {
    if (!codes_.back[1].empty() && n * codes_.back[1].size() < CostOf(codes_.back[n])) {
      codes_.back[n].clear();
      for (std::size_t i = 0; i < n; ++i) codes_.back[n] += codes_.back[1];
    }
  }
  for (int attr = 0; attr < 256; ++attr) {
    const CellStyle style = StyleOfAttribute(mode_, static_cast<std::uint8_t>(attr));
    Pen& pen = pens_[static_cast<std::size_t>(attr)];
    pen.bold = style.bold;
    pen.blink = style.blink;
    pen.reverse = style.reverse;
    pen.underline = style.underline;
    if (mode_ != ColourMode::kMonochrome) {
      const PairColours colours = ColoursOfPair(mode_, style.pair);
      pen.fg = static_cast<std::int8_t>(colours.foreground);
      pen.bg = static_cast<std::int8_t>(colours.background);
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    AppendUtf8(glyphs_[static_cast<std::size_t>(byte)],
               Cp850Glyph(static_cast<std::uint8_t>(byte), false));
    AppendUtf8(glyphs_[static_cast<std::size_t>(byte) + 256],
               Cp850Glyph(static_cast<std::uint8_t>(byte), true));
  }
  for (std::size_t glyph = 0; glyph < glyphs_.size(); ++glyph)
    blank_[glyph] = glyphs_[glyph] == " ";
  for (std::size_t attr = 0; attr < 256; ++attr) {
    for (const bool blank : {false, true}) {
      Need& need = needs_[attr][blank ? 1 : 0];
      need.pen = pens_[attr];
      // Every cell is written in its own colours; only a blank's blinking cannot be seen.
      need.fg = mode_ != ColourMode::kMonochrome;
      need.bold = true;
      need.blink = !blank || need.pen.reverse;
    }
  }
}

void ScreenPainter::Forget() {
  known_ = false;
  pen_known_ = false;
  row_ = col_ = -1;
}

const std::string& ScreenPainter::Glyph(const Cell& cell) const {
  return glyphs_[GlyphIndex(cell)];
}

const ScreenPainter::Need& ScreenPainter::NeedOf(const Cell& cell) const {
  return needs_[cell.attr][blank_[GlyphIndex(cell)] ? 1 : 0];
}

bool ScreenPainter::Fits(const Need& need) const {
  if (!pen_known_) return false;
  if (pen_.reverse != need.pen.reverse || pen_.underline != need.pen.underline) return false;
  if (need.bold && pen_.bold != need.pen.bold) return false;
  if (need.blink && pen_.blink != need.pen.blink) return false;
  if (mode_ == ColourMode::kMonochrome) return true;
  return pen_.bg == need.pen.bg && (!need.fg || pen_.fg == need.pen.fg);
}

bool ScreenPainter::LooksAlike(const Cell& shown, const Cell& wanted) const {
  if (Glyph(shown) != Glyph(wanted)) return false;
  const Need need = NeedOf(wanted);
  const Pen& pen = pens_[shown.attr];
  if (pen.reverse != need.pen.reverse || pen.underline != need.pen.underline) return false;
  if (need.bold && pen.bold != need.pen.bold) return false;
  if (need.blink && pen.blink != need.pen.blink) return false;
  if (mode_ == ColourMode::kMonochrome) return true;
  return pen.bg == need.pen.bg && (!need.fg || pen.fg == need.pen.fg);
}

void ScreenPainter::AddSgr(const std::string& code) {
  if (sgr_end_ == out_.size() && !out_.empty() && out_.back() == 'm' && JoinableSgr(code)) {
    // "\e[m" is "\e[0m": the numbers join after a 0.
    if (out_.size() >= 3 && out_.compare(out_.size() - 3, 3, "\x1b[m") == 0) {
      out_.insert(out_.size() - 1, "0");
    }
    out_.back() = ';';
    const std::string numbers = code.substr(2, code.size() - 3);
    out_ += numbers.empty() ? "0" : numbers;
    out_ += 'm';
  } else {
    out_ += code;
  }
  sgr_end_ = out_.size();
}

void ScreenPainter::SetPen(const Need& need) {
  if (Fits(need)) return;
  const Pen& want = need.pen;
  // An attribute goes off only with the reset, which takes the colours too.
  const bool reset =
      !pen_known_ || (pen_.reverse && !want.reverse) || (pen_.underline && !want.underline) ||
      (need.bold && pen_.bold && !want.bold) || (need.blink && pen_.blink && !want.blink);
  if (reset) {
    AddSgr(codes_.reset);
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (want.reverse && !pen_.reverse) AddSgr(codes_.reverse);
  if (want.underline && !pen_.underline) AddSgr(codes_.underline);
  if (need.bold && want.bold && !pen_.bold) AddSgr(codes_.bold);
  if (need.blink && want.blink && !pen_.blink) AddSgr(codes_.blink);
  pen_.reverse = want.reverse;
  pen_.underline = want.underline;
  if (need.bold) pen_.bold = want.bold;
  if (need.blink) pen_.blink = want.blink;
  if (mode_ == ColourMode::kMonochrome) return;
  if (need.fg && pen_.fg != want.fg) {
    AddSgr(codes_.foreground[static_cast<std::size_t>(want.fg)]);
    pen_.fg = want.fg;
  }
  if (pen_.bg != want.bg) {
    AddSgr(codes_.background[static_cast<std::size_t>(want.bg)]);
    pen_.bg = want.bg;
  }
}

void ScreenPainter::Put(const Cell& cell, int row, int col) {
  SetPen(NeedOf(cell));
  const bool bottom_right = row == kScreenRows - 1 && col == kScreenCols - 1;
  // Without the wrap glitch the last cell would scroll the screen: margins off around it,
  // or the cell stays as it is.
  const bool guard = bottom_right && codes_.auto_margins && !codes_.wrap_glitch;
  if (guard && (codes_.margins_off.empty() || codes_.margins_on.empty())) {
    pending_[static_cast<std::size_t>(row * kScreenCols + col)] = false;
    shown_[row][col] = cell;
    row_ = col_ = -1;
    return;
  }
  pending_[static_cast<std::size_t>(row * kScreenCols + col)] = false;
  if (guard) out_ += codes_.margins_off;
  out_ += Glyph(cell);
  if (guard) out_ += codes_.margins_on;
  shown_[row][col] = cell;
  col_ = col + 1;
  if (col_ == kScreenCols && codes_.auto_margins && !codes_.wrap_glitch && !guard) {
    row_ = col_ = -1;
  }
}

std::size_t ScreenPainter::RewriteCost(const ScreenCells& cells, int row, int from, int col) const {
  if (col - from > kLongestRewrite) return kNoWay;
  std::size_t cost = 0;
  for (int c = from; c < col; ++c) {
    const Cell& cell = cells[row][c];
    if (!Fits(NeedOf(cell))) return kNoWay;
    cost += Glyph(cell).size();
  }
  return cost;
}

int ScreenPainter::NextTabStop(int col) const {
  // Past the last stop a tab goes to the last column.
  return std::min((col / codes_.tab_width + 1) * codes_.tab_width, kScreenCols - 1);
}

ScreenPainter::Across ScreenPainter::PlanAcross(const ScreenCells& cells, int row, int from,
                                                int col) const {
  if (from == col) return {0, Across::kNone};
  Across best{CostOf(codes_.column_address[static_cast<std::size_t>(col)]), Across::kColumn};
  const auto consider = [&best](std::size_t cost, Across::How how) {
    if (cost < best.cost) best = {cost, how};
  };
  if (from < col) {
    consider(CostOf(codes_.forward[static_cast<std::size_t>(col - from)]), Across::kForward);
    consider(RewriteCost(cells, row, from, col), Across::kRewrite);
    // Tabs up to a stop, then forward or back to the column.
    int stop = from;
    for (int tabs = 1; stop < col && !codes_.tab.empty() && codes_.tab_width > 0; ++tabs) {
      stop = NextTabStop(stop);
      const std::size_t rest =
          stop <= col
              ? (stop == col ? 0 : CostOf(codes_.forward[static_cast<std::size_t>(col - stop)]))
              : CostOf(codes_.back[static_cast<std::size_t>(stop - col)]);
      if (rest != kNoWay && tabs * codes_.tab.size() + rest < best.cost) {
        best = {tabs * codes_.tab.size() + rest, Across::kTab, tabs};
      }
    }
  } else {
    consider(CostOf(codes_.back[static_cast<std::size_t>(from - col)]), Across::kBack);
  }
  return best;
}

const std::string& ScreenPainter::Address(int row, int col) const {
  const auto at = static_cast<std::size_t>(row * kScreenCols + col);
  if (!address_known_[at]) {
    if (codes_.cursor_address) addresses_[at] = codes_.cursor_address(row, col);
    address_known_[at] = true;
  }
  return addresses_[at];
}

ScreenPainter::Move ScreenPainter::PlanMove(const ScreenCells& cells, int row, int col) const {
  if (row_ == row && col_ == col) return {};
  Move best;
  best.cost = CostOf(Address(row, col));
  best.way = Move::kAddress;
  const auto consider = [&best](std::size_t rest, std::size_t before, Move move) {
    if (rest == kNoWay || before == kNoWay || rest + before >= best.cost) return;
    move.cost = rest + before;
    best = move;
  };
  const int rows_down = row - row_;
  const bool down_ok = row_ >= 0 && rows_down >= 0 && rows_down <= kLongestDown &&
                       (rows_down == 0 || !codes_.down.empty());
  const std::size_t downs = static_cast<std::size_t>(rows_down) * codes_.down.size();
  // Down (or not at all) with the column kept: the cursor must be on a column, not past the
  // last one, where a terminal may or may not have wrapped.
  if (down_ok && col_ >= 0 && col_ < kScreenCols) {
    const Across across = PlanAcross(cells, row, col_, col);
    consider(across.cost, downs, {0, Move::kDown, across, rows_down});
  }
  if (down_ok && !codes_.carriage_return.empty()) {
    const Across across = PlanAcross(cells, row, 0, col);
    consider(across.cost, codes_.carriage_return.size() + downs,
             {0, Move::kReturn, across, rows_down});
  }
  return best;
}

void ScreenPainter::MoveTo(const ScreenCells& cells, int row, int col) {
  const Move move = PlanMove(cells, row, col);
  if (move.way == Move::kNone) return;
  if (move.way == Move::kAddress) {
    out_ += Address(row, col);
    row_ = row;
    col_ = col;
    return;
  }
  if (move.way == Move::kReturn) {
    out_ += codes_.carriage_return;
    col_ = 0;
  }
  for (int r = 0; r < move.rows_down; ++r) out_ += codes_.down;
  row_ = row;
  switch (move.across.how) {
    case Across::kNone:
      break;
    case Across::kForward:
      out_ += codes_.forward[static_cast<std::size_t>(col - col_)];
      break;
    case Across::kBack:
      out_ += codes_.back[static_cast<std::size_t>(col_ - col)];
      break;
    case Across::kColumn:
      out_ += codes_.column_address[static_cast<std::size_t>(col)];
      break;
    case Across::kTab: {
      int stop = col_;
      for (int n = 0; n < move.across.tabs; ++n) {
        out_ += codes_.tab;
        stop = NextTabStop(stop);
      }
      if (stop > col) out_ += codes_.back[static_cast<std::size_t>(stop - col)];
      if (stop < col) out_ += codes_.forward[static_cast<std::size_t>(col - stop)];
      break;
    }
    case Across::kRewrite:
      for (int c = col_; c < col; ++c) Put(cells[row][c], row, c);
      break;
  }
  col_ = col;
}

void ScreenPainter::Restore(const Known& known) {
  shown_ = known.shown;
  pending_ = known.pending;
  sgr_end_ = known.sgr_end;
  known_ = known.known;
  pen_ = known.pen;
  pen_known_ = known.pen_known;
  row_ = known.row;
  col_ = known.col;
}

bool ScreenPainter::SameBlank(const Cell& cell, const Need& need) const {
  const Pen& pen = pens_[cell.attr];
  return blank_[GlyphIndex(cell)] && pen.bg == need.pen.bg && pen.fg == need.pen.fg &&
         pen.bold == need.pen.bold && !pen.reverse && !pen.underline;
}

bool ScreenPainter::Erase(const ScreenCells& cells, int row, int col) {
  const Need need = NeedOf(cells[row][col]);
  if (!SameBlank(cells[row][col], need)) return false;
  if (mode_ != ColourMode::kMonochrome && !codes_.erase_keeps_background) return false;
  // The blanks of that pen from here on (erased cells take it on the terminals that keep
  // the background), and how many of them are to draw.
  int end = col;
  int to_draw = 0;
  while (end < kScreenCols && SameBlank(cells[row][end], need)) {
    if (pending_[static_cast<std::size_t>(row * kScreenCols + end)]) ++to_draw;
    ++end;
  }
  const std::string* code = nullptr;
  std::size_t cost = 0;
  if (end == kScreenCols && !codes_.erase_line.empty()) {
    code = &codes_.erase_line;
    cost = code->size();
  } else if (!codes_.erase[static_cast<std::size_t>(end - col)].empty()) {
    code = &codes_.erase[static_cast<std::size_t>(end - col)];
    // And a move past the erased cells.
    cost = code->size() + 4;
  }
  if (code == nullptr || cost >= static_cast<std::size_t>(to_draw)) return false;
  SetPen(need);
  out_ += *code;
  for (int c = col; c < end; ++c) {
    shown_[row][c] = cells[row][c];
    pending_[static_cast<std::size_t>(row * kScreenCols + c)] = false;
  }
  return true;
}

bool ScreenPainter::EraseOnTheWay(const ScreenCells& cells, int row, int col) {
  if (row_ != row || col_ < 0 || col_ >= col || codes_.erase_line.empty()) return false;
  if (mode_ != ColourMode::kMonochrome && !codes_.erase_keeps_background) return false;
  const Need need = NeedOf(cells[row][col]);
  for (int c = col_; c < kScreenCols; ++c) {
    if (!SameBlank(cells[row][c], need)) return false;
  }
  SetPen(need);
  out_ += codes_.erase_line;
  for (int c = col_; c < kScreenCols; ++c) {
    shown_[row][c] = cells[row][c];
    pending_[static_cast<std::size_t>(row * kScreenCols + c)] = false;
  }
  return true;
}

void ScreenPainter::Draw(const ScreenCells& cells, int row, int col) {
  if (EraseOnTheWay(cells, row, col)) return;
  MoveTo(cells, row, col);
  if (!Erase(cells, row, col)) Put(cells[row][col], row, col);
}

void ScreenPainter::RowByRow(const ScreenCells& cells) {
  for (const int at : changed_) {
    if (!pending_[static_cast<std::size_t>(at)]) continue;
    Draw(cells, at / kScreenCols, at % kScreenCols);
  }
}

bool ScreenPainter::DrawWithPen(const ScreenCells& cells, std::size_t first, bool down_columns) {
  const auto drawn = [&](int at) { return !pending_[static_cast<std::size_t>(at)]; };
  const auto fits = [&](int at) { return Fits(NeedOf(cells[at / kScreenCols][at % kScreenCols])); };
  // The next cell from `from` on that the pen draws.
  const auto next_for_pen = [&](std::size_t from) {
    while (from < changed_.size() && (drawn(changed_[from]) || !fits(changed_[from]))) ++from;
    return from;
  };
  bool went_down = false;
  for (std::size_t i = next_for_pen(first); i < changed_.size();) {
    int row = changed_[i] / kScreenCols;
    const int col = changed_[i] % kScreenCols;
    Draw(cells, row, col);
    // Down the column while the cell below is the pen's and nearer than the next one.
    std::size_t next = next_for_pen(i + 1);
    while (row + 1 < kScreenRows) {
      const int below = (row + 1) * kScreenCols + col;
      if (drawn(below) || !fits(below)) break;
      if (next < changed_.size() && drawn(changed_[next])) next = next_for_pen(next + 1);
      if (next < changed_.size() &&
          PlanMove(cells, changed_[next] / kScreenCols, changed_[next] % kScreenCols).cost <=
              PlanMove(cells, row + 1, col).cost) {
        break;
      }
      went_down = true;
      if (!down_columns) break;
      Draw(cells, ++row, col);
    }
    i = next < changed_.size() && drawn(changed_[next]) ? next_for_pen(next + 1) : next;
  }
  return went_down;
}

void ScreenPainter::PenByPen(const ScreenCells& cells) {
  std::size_t first = 0;  // the first cell not drawn yet
  for (;;) {
    while (first < changed_.size() && !pending_[static_cast<std::size_t>(changed_[first])]) {
      ++first;
    }
    if (first == changed_.size()) return;
    // The pen as it stands while it draws something; else the pen of the first cell.
    bool fits = false;
    for (std::size_t i = first; i < changed_.size() && !fits; ++i) {
      const int at = changed_[i];
      fits = pending_[static_cast<std::size_t>(at)] &&
             Fits(NeedOf(cells[at / kScreenCols][at % kScreenCols]));
    }
    if (!fits) SetPen(NeedOf(cells[changed_[first] / kScreenCols][changed_[first] % kScreenCols]));
    // Going down the columns pays for a frame's sides, not for the cells that a carriage
    // return reaches at no cost: the pen draws both ways, the shorter is kept.
    const Known before = Save();
    const std::size_t size_before = out_.size();
    // Drawn along the rows and never nearer down a column: the same bytes either way.
    if (!DrawWithPen(cells, first, false)) continue;
    const std::string along_rows = out_.substr(size_before);
    const Known after_rows = Save();
    Restore(before);
    out_.resize(size_before);
    DrawWithPen(cells, first, true);
    if (out_.size() - size_before >= along_rows.size()) {
      Restore(after_rows);
      out_.resize(size_before);
      out_ += along_rows;
    }
  }
}

void ScreenPainter::StartOrder() {
  out_.clear();
  sgr_end_ = std::string::npos;
  for (const int at : changed_) pending_[static_cast<std::size_t>(at)] = true;
}

const std::string& ScreenPainter::Update(const ScreenCells& cells) {
  changed_.clear();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      if (!known_ || !LooksAlike(shown_[row][col], cells[row][col])) {
        changed_.push_back(row * kScreenCols + col);
      }
    }
  }
  // Both orders from what the terminal shows now; the shorter wins, row by row on a tie.
  const Known before = Save();
  StartOrder();
  RowByRow(cells);
  const Known row_by_row = Save();
  out_.swap(other_);

  Restore(before);
  StartOrder();
  PenByPen(cells);
  if (out_.size() >= other_.size()) {
    out_.swap(other_);
    Restore(row_by_row);
  }
  known_ = true;
  return out_;
}

}  // namespace taviro
