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

// The reset's own select graphic rendition sequence, where the rest of it only chooses
// the character sets (shift in, the ASCII set designated): once that is done, the
// painter never changes them, and the sequence alone joins the colours that follow.
// Else the reset whole.
std::string AttributesOff(const std::string& reset) {
  std::string sgr;
  for (std::size_t at = 0; at < reset.size();) {
    if (reset[at] == '\x0f') {
      ++at;
    } else if (reset.compare(at, 2, "\x1b(") == 0 && at + 2 < reset.size()) {
      at += 3;
    } else if (reset.compare(at, 2, "\x1b[") == 0 && sgr.empty()) {
      const std::size_t end = reset.find('m', at);
      if (end == std::string::npos) return reset;
      sgr = reset.substr(at, end + 1 - at);
      if (!JoinableSgr(sgr)) return reset;
      at = end + 1;
    } else {
      return reset;
    }
  }
  return sgr.empty() ? reset : sgr;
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
  codes.clear_screen = "\x1b[H\x1b[2J";
  codes.home = "\x1b[H";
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
  for (int n = 0; n < kScreenRows; ++n) {
    codes.row_address[n] = "\x1b[" + std::to_string(n + 1) + "d";
    codes.down[n] = "\x1b[" + std::to_string(n) + "B";
    codes.up[n] = "\x1b[" + std::to_string(n) + "A";
  }
  codes.down[0].clear();
  codes.up[0].clear();
  codes.down[1] = "\n";
  codes.up[1] = "\x1b[A";
  codes.carriage_return = "\r";
  codes.tab = "\t";
  codes.tab_width = 8;
  for (int n = 1; n < kScreenCols; ++n) codes.repeat[n] = "\x1b[" + std::to_string(n) + "b";
  codes.margins_off = "\x1b[?7l";
  codes.margins_on = "\x1b[?7h";
  codes.erase_line = "\x1b[K";
  for (int n = 1; n <= kScreenCols; ++n) codes.erase[n] = "\x1b[" + std::to_string(n) + "X";
  codes.erase_keeps_background = true;
  return codes;
}

namespace {

// A few single moves may be shorter than the move with a count ("\b\b" and "\x1b[2D").
template <std::size_t N>
void SingleMovesWhereShorter(std::array<std::string, N>& moves) {
  for (std::size_t n = 2; n < N; ++n) {
    if (!moves[1].empty() && n * moves[1].size() < CostOf(moves[n])) {
      moves[n].clear();
      for (std::size_t i = 0; i < n; ++i) moves[n] += moves[1];
    }
  }
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalCodes codes, ColourMode mode)
    : codes_(std::move(codes)), attributes_off_(AttributesOff(codes_.reset)), mode_(mode) {
  SingleMovesWhereShorter(codes_.back);
  SingleMovesWhereShorter(codes_.down);
  SingleMovesWhereShorter(codes_.up);
  can_repeat_ = std::any_of(codes_.repeat.begin(), codes_.repeat.end(),
                            [](const std::string& code) { return !code.empty(); });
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

bool ScreenPainter::Draws(const Pen& pen, const Need& need) const {
  if (pen.reverse != need.pen.reverse || pen.underline != need.pen.underline) return false;
  if (need.bold && pen.bold != need.pen.bold) return false;
  if (need.blink && pen.blink != need.pen.blink) return false;
  if (mode_ == ColourMode::kMonochrome) return true;
  return pen.bg == need.pen.bg && (!need.fg || pen.fg == need.pen.fg);
}

bool ScreenPainter::Fits(const Need& need) const {
  return pen_known_ && Draws(pen_, need);
}

bool ScreenPainter::ShowsAlready(int row, int col, const Cell& wanted) const {
  if (cleared_[static_cast<std::size_t>(row * kScreenCols + col)]) {
    return blank_[GlyphIndex(wanted)] && Draws(cleared_pen_, NeedOf(wanted));
  }
  const Cell& shown = shown_[row][col];
  if (shown == wanted) return true;  // most cells, and the quickest to tell
  return Glyph(shown) == Glyph(wanted) && Draws(pens_[shown.attr], NeedOf(wanted));
}

void ScreenPainter::Shown(int row, int col, const Cell& cell) {
  const auto at = static_cast<std::size_t>(row * kScreenCols + col);
  pending_[at] = false;
  cleared_[at] = false;
  shown_[row][col] = cell;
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
    // The whole reset while the terminal's state is not known.
    AddSgr(pen_known_ ? attributes_off_ : codes_.reset);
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
    Shown(row, col, cell);
    row_ = col_ = -1;
    return;
  }
  if (guard) out_ += codes_.margins_off;
  out_ += Glyph(cell);
  if (guard) out_ += codes_.margins_on;
  Shown(row, col, cell);
  col_ = col + 1;
  if (col_ == kScreenCols && !guard) PastTheLastColumn();
}

void ScreenPainter::PastTheLastColumn() {
  // Without the wrap glitch the terminal may have wrapped or not (terminals differ in
  // what they claim); with it, the cursor waits on the last column and the next glyph goes
  // to the next row's first cell.
  if (codes_.auto_margins && !codes_.wrap_glitch) row_ = col_ = -1;
}

bool ScreenPainter::GlyphWraps() const {
  return exact_width_ && codes_.auto_margins && codes_.wrap_glitch && col_ == kScreenCols &&
         row_ >= 0 && row_ + 1 < kScreenRows;
}

void ScreenPainter::Repeat(const ScreenCells& cells, int row, int col) {
  if (!can_repeat_ || row_ != row || col_ != col + 1) return;  // wrapped, or not written
  const std::string& glyph = Glyph(cells[row][col]);
  // Terminals that take a repeat for xterm's repeat only the ASCII characters (tmux does,
  // and ncurses itself repeats no other).
  if (glyph.size() != 1) return;
  // The bottom-right cell is written alone where it needs the margins off.
  const bool guard = row == kScreenRows - 1 && codes_.auto_margins && !codes_.wrap_glitch;
  const int end = guard ? kScreenCols - 1 : kScreenCols;
  int last = col;  // the last cell of the run still to draw
  for (int c = col + 1; c < end; ++c) {
    const Cell& cell = cells[row][c];
    if (Glyph(cell) != glyph || !Fits(NeedOf(cell))) break;
    if (pending_[static_cast<std::size_t>(row * kScreenCols + c)]) last = c;
  }
  // libvterm (the terminal of vim and neovim) takes a repeat that stops short of the last
  // column as if it had written that column: the repeat stops earlier.
  if (last == kScreenCols - 2 && last > col) --last;
  const auto times = static_cast<std::size_t>(last - col);
  if (times == 0 || CostOf(codes_.repeat[times]) >= times * glyph.size()) return;
  out_ += codes_.repeat[times];
  for (int c = col + 1; c <= last; ++c) Shown(row, c, cells[row][c]);
  col_ = last + 1;
  if (col_ == kScreenCols) PastTheLastColumn();
}

std::size_t ScreenPainter::RewriteCost(const ScreenCells& cells, int row, int from, int col) const {
  if (col - from > kLongestRewrite) return kNoWay;
  std::size_t cost = 0;
  for (int c = from; c < col; ++c) {
    const Cell& cell = cells[row][c];
    if (Fits(NeedOf(cell))) {
      cost += Glyph(cell).size();
    } else if (Placeholder(row, c)) {
      cost += 1;
    } else {
      return kNoWay;
    }
  }
  return cost;
}

bool ScreenPainter::Placeholder(int row, int col) const {
  return pending_[static_cast<std::size_t>(row * kScreenCols + col)];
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

ScreenPainter::Vertical ScreenPainter::PlanVertical(int row) const {
  if (row == row_) return {0, Vertical::kNone};
  Vertical best{CostOf(codes_.row_address[static_cast<std::size_t>(row)]), Vertical::kRow};
  const std::size_t relative = row > row_
                                   ? CostOf(codes_.down[static_cast<std::size_t>(row - row_)])
                                   : CostOf(codes_.up[static_cast<std::size_t>(row_ - row)]);
  if (relative < best.cost) best = {relative, row > row_ ? Vertical::kDown : Vertical::kUp};
  return best;
}

ScreenPainter::Move ScreenPainter::PlanMove(const ScreenCells& cells, int row, int col) const {
  if (row_ == row && col_ == col) return {};
  Move best;
  best.cost = CostOf(Address(row, col));
  best.way = Move::kAddress;
  if (row == 0 && col == 0 && CostOf(codes_.home) < best.cost) {
    best.cost = codes_.home.size();
    best.way = Move::kHome;
  }
  if (row_ < 0) return best;
  // The next row's first cell by the glyph itself, or the cells up to the one to draw
  // written again.
  if (GlyphWraps() && row == row_ + 1) {
    const std::size_t cost = col == 0 ? 0 : RewriteCost(cells, row, 0, col);
    if (cost < best.cost) {
      best = {cost, Move::kWrap, {}, {cost, col == 0 ? Across::kNone : Across::kRewrite}};
    }
  }
  const Vertical vertical = PlanVertical(row);
  if (vertical.cost == kNoWay) return best;
  // From a column along the row, after what it takes to reach that column on the row;
  // not planned where that alone costs as much as the best way so far.
  const auto consider = [&](std::size_t before, int from, Move::Way way) {
    const std::size_t least = before + vertical.cost + (from == col ? 0 : 1);
    if (least >= best.cost) return;
    const Across across = PlanAcross(cells, row, from, col);
    if (across.cost == kNoWay || before + vertical.cost + across.cost >= best.cost) return;
    best = {before + vertical.cost + across.cost, way, vertical, across};
  };
  // The column kept: the cursor must be on a column, not past the last one, where a
  // terminal may or may not have wrapped.
  if (col_ >= 0 && col_ < kScreenCols) consider(0, col_, Move::kKeepColumn);
  if (!codes_.carriage_return.empty()) {
    consider(codes_.carriage_return.size(), 0, Move::kReturn);
  }
  return best;
}

bool ScreenPainter::MoveTo(const ScreenCells& cells, int row, int col) {
  const Move move = PlanMove(cells, row, col);
  if (move.way == Move::kNone) return false;
  if (move.way == Move::kAddress || move.way == Move::kHome) {
    out_ += move.way == Move::kHome ? codes_.home : Address(row, col);
    row_ = row;
    col_ = col;
    return false;
  }
  if (move.way == Move::kWrap) {
    row_ = row;
    col_ = 0;
    if (col == 0) return true;
  }
  if (move.way == Move::kReturn) {
    out_ += codes_.carriage_return;
    col_ = 0;
  }
  switch (move.vertical.how) {
    case Vertical::kNone:
      break;
    case Vertical::kDown:
      out_ += codes_.down[static_cast<std::size_t>(row - row_)];
      break;
    case Vertical::kUp:
      out_ += codes_.up[static_cast<std::size_t>(row_ - row)];
      break;
    case Vertical::kRow:
      out_ += codes_.row_address[static_cast<std::size_t>(row)];
      break;
  }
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
      for (int c = col_; c < col; ++c) {
        if (Fits(NeedOf(cells[row][c]))) {
          Put(cells[row][c], row, c);
        } else {
          out_ += ' ';  // a placeholder: the cell's own pen draws it later
        }
      }
      break;
  }
  col_ = col;
  return false;
}

void ScreenPainter::Restore(const Known& known) {
  shown_ = known.shown;
  cleared_ = known.cleared;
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
  int last = col;  // the last of them to draw
  while (end < kScreenCols && SameBlank(cells[row][end], need)) {
    if (pending_[static_cast<std::size_t>(row * kScreenCols + end)]) {
      ++to_draw;
      last = end;
    }
    ++end;
  }
  // Written, the blanks cost one byte each, or one and the repeat of it.
  std::size_t written = static_cast<std::size_t>(to_draw);
  const std::string& repeat = codes_.repeat[static_cast<std::size_t>(last - col)];
  if (!repeat.empty()) written = std::min(written, 1 + repeat.size());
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
  if (code == nullptr || cost >= written) return false;
  SetPen(need);
  out_ += *code;
  for (int c = col; c < end; ++c) Shown(row, c, cells[row][c]);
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
  for (int c = col_; c < kScreenCols; ++c) Shown(row, c, cells[row][c]);
  return true;
}

void ScreenPainter::Draw(const ScreenCells& cells, int row, int col) {
  if (EraseOnTheWay(cells, row, col)) return;
  // Only a glyph takes the cursor waiting on the last column to the next row.
  const bool glyph_next = MoveTo(cells, row, col);
  if (!glyph_next && Erase(cells, row, col)) return;
  Put(cells[row][col], row, col);
  Repeat(cells, row, col);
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

void ScreenPainter::Clear() {
  if (codes_.clear_screen.empty()) return;  // every cell drawn over what the terminal shows
  // Where the erase keeps the background, the blanks of the PC's light grey on black, as
  // around the screen on the PC; elsewhere the terminal's own.
  out_.clear();
  sgr_end_ = std::string::npos;
  pen_known_ = false;
  if (codes_.erase_keeps_background) {
    SetPen(needs_[0x07][1]);
  } else {
    AddSgr(codes_.reset);
    pen_ = Pen{};
    pen_known_ = true;
  }
  cleared_with_ = out_ + codes_.clear_screen;
  cleared_pen_ = pen_;
  row_ = col_ = 0;
  cleared_.set();
  known_ = true;
}

void ScreenPainter::StartOrder() {
  out_ = cleared_with_;
  sgr_end_ = std::string::npos;
  for (const int at : changed_) pending_[static_cast<std::size_t>(at)] = true;
}

const std::string& ScreenPainter::Update(const ScreenCells& cells) {
  cleared_with_.clear();
  if (!known_) Clear();
  changed_.clear();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      if (!known_ || !ShowsAlready(row, col, cells[row][col])) {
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
