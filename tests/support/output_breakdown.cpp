#include "support/output_breakdown.hpp"

#include <vterm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "support/vterm_screen.hpp"

namespace taviro::testing {

void ByteBreakdown::Add(const ByteBreakdown& o) {
  changed_glyphs += o.changed_glyphs;
  rewritten_glyphs += o.rewritten_glyphs;
  passing_glyphs += o.passing_glyphs;
  floor += o.floor;
  runs += o.runs;
  addresses += o.addresses;
  line_addresses += o.line_addresses;
  relative_moves += o.relative_moves;
  control_moves += o.control_moves;
  moves += o.moves;
  sgr += o.sgr;
  sgr_sequences += o.sgr_sequences;
  resets += o.resets;
  erases += o.erases;
  repeats += o.repeats;
  other += o.other;
  total += o.total;
}

namespace {

constexpr char kEsc = '\x1b';

// Where the token that starts at `at` ends: an escape sequence, a control character, or
// one UTF-8 character.
std::size_t TokenEnd(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  const std::size_t n = bytes.size();
  if (byte == kEsc) {
    std::size_t end = at + 1;
    if (end >= n) return n;
    if (bytes[end] == '[') {
      ++end;
      while (end < n && bytes[end] >= 0x30 && bytes[end] <= 0x3f) ++end;  // parameters
    }
    while (end < n && bytes[end] >= 0x20 && bytes[end] <= 0x2f) ++end;  // intermediates
    return std::min(end + 1, n);                                        // the final byte
  }
  if (byte < 0x20 || byte == 0x7f) return at + 1;
  std::size_t length = 1;
  if (byte >= 0xf0) {
    length = 4;
  } else if (byte >= 0xe0) {
    length = 3;
  } else if (byte >= 0xc0) {
    length = 2;
  }
  return std::min(at + length, n);
}

enum class Kind {
  kGlyph,
  kAddress,
  kLineAddress,
  kRelative,
  kControlMove,
  kSgr,
  kReset,
  kErase,
  kRepeat,
  kOther
};

// A reset sets every attribute off: no parameter, or a 0 among them.
bool ResetsEverything(std::string_view parameters) {
  if (parameters.empty()) return true;
  std::size_t start = 0;
  while (start <= parameters.size()) {
    std::size_t end = parameters.find(';', start);
    if (end == std::string_view::npos) end = parameters.size();
    const std::string_view number = parameters.substr(start, end - start);
    if (number.empty() || number.find_first_not_of('0') == std::string_view::npos) return true;
    start = end + 1;
  }
  return false;
}

Kind KindOf(std::string_view token) {
  const char first = token[0];
  if (first == kEsc) {
    if (token.size() < 2) return Kind::kOther;
    if (token[1] == '[') {
      const char final_byte = token.back();
      const std::string_view parameters = token.substr(2, token.size() - 3);
      switch (final_byte) {
        case 'm':
          return ResetsEverything(parameters) ? Kind::kReset : Kind::kSgr;
        case 'H':
        case 'f':
          return Kind::kAddress;
        case 'G':
        case 'd':
        case '`':
          return Kind::kLineAddress;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
          return Kind::kRelative;
        case 'I':
        case 'Z':
          return Kind::kControlMove;
        case 'J':
        case 'K':
        case 'X':
          return Kind::kErase;
        case 'b':
          return Kind::kRepeat;
        default:
          return Kind::kOther;
      }
    }
    if (token[1] == 'M' || token[1] == 'D' || token[1] == 'E') return Kind::kControlMove;
    if (token[1] == '(' || token[1] == ')') return Kind::kReset;  // a character set chosen
    return Kind::kOther;
  }
  if (first == '\r' || first == '\n' || first == '\b' || first == '\t') return Kind::kControlMove;
  if (first == '\x0e' || first == '\x0f') return Kind::kReset;  // a character set shifted
  if (static_cast<unsigned char>(first) < 0x20 || first == 0x7f) return Kind::kOther;
  return Kind::kGlyph;
}

}  // namespace

struct OutputBreakdown::Impl {
  VTerm* vt = nullptr;
  int rows = 0;
  int cols = 0;
  // What each cell shows (its character), as the glyphs and erases left it.
  std::vector<char32_t> shown;
  struct Write {
    int at;
    char32_t ch;
    long bytes;  // of the token that wrote it: 0 for a repeat's
  };
  std::vector<Write> writes;
  long token_bytes = 0;  // the glyph bytes of the token being played

  void Sized(int r, int c) {
    rows = r;
    cols = c;
    shown.assign(static_cast<std::size_t>(r * c), U' ');
  }

  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (pos.row < 0 || pos.row >= self->rows || pos.col < 0 || pos.col >= self->cols) return 1;
    const int at = pos.row * self->cols + pos.col;
    const char32_t ch = info->chars[0] == 0 ? U' ' : static_cast<char32_t>(info->chars[0]);
    self->writes.push_back({at, ch, self->token_bytes});
    self->token_bytes = 0;  // a repeat's other cells cost nothing more
    return 1;
  }

  static int Erase(VTermRect rect, int, void* user) {
    auto* self = static_cast<Impl*>(user);
    for (int row = rect.start_row; row < rect.end_row && row < self->rows; ++row) {
      for (int col = rect.start_col; col < rect.end_col && col < self->cols; ++col) {
        // An erase is a write of a blank that costs nothing in glyphs.
        self->writes.push_back({row * self->cols + col, U' ', -1});
      }
    }
    return 1;
  }

  static const VTermStateCallbacks* Callbacks() {
    static const VTermStateCallbacks callbacks = {
        &PutGlyph, nullptr, nullptr, nullptr, &Erase,  nullptr,
        nullptr,   nullptr, nullptr, nullptr, nullptr,
    };
    return &callbacks;
  }

  void Feed(std::string_view bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

  // The writes so far applied to what the cells show.
  void Apply() {
    for (const Write& write : writes) shown[static_cast<std::size_t>(write.at)] = write.ch;
    writes.clear();
  }
};

OutputBreakdown::OutputBreakdown(int rows, int cols) : impl_(std::make_unique<Impl>()) {
  impl_->vt = vterm_new(rows, cols);
  vterm_set_utf8(impl_->vt, 1);
  VTermState* state = vterm_obtain_state(impl_->vt);
  vterm_state_set_callbacks(state, Impl::Callbacks(), impl_.get());
  vterm_state_reset(state, 1);
  impl_->Sized(rows, cols);
}

OutputBreakdown::~OutputBreakdown() {
  vterm_free(impl_->vt);
}

void OutputBreakdown::Play(std::string_view bytes) {
  impl_->Feed(bytes);
  impl_->Apply();
}

void OutputBreakdown::Resize(int rows, int cols) {
  vterm_set_size(impl_->vt, rows, cols);
  // What a grown terminal shows in its new cells is not known: the program draws all.
  std::vector<char32_t> kept(static_cast<std::size_t>(rows * cols), U' ');
  for (int row = 0; row < rows && row < impl_->rows; ++row) {
    for (int col = 0; col < cols && col < impl_->cols; ++col) {
      kept[static_cast<std::size_t>(row * cols + col)] =
          impl_->shown[static_cast<std::size_t>(row * impl_->cols + col)];
    }
  }
  impl_->rows = rows;
  impl_->cols = cols;
  impl_->shown = std::move(kept);
}

ByteBreakdown OutputBreakdown::Count(std::string_view bytes, const ScreenCells* before,
                                     const ScreenCells& after, ColourMode mode) {
  ByteBreakdown counted;
  Impl& impl = *impl_;
  // The cells that look different after the update.
  std::vector<bool> changed(static_cast<std::size_t>(impl.rows * impl.cols), false);
  for (int row = 0; row < kScreenRows && row < impl.rows; ++row) {
    for (int col = 0; col < kScreenCols && col < impl.cols; ++col) {
      const SeenCell now = Expected(after[row][col], mode);
      if (before != nullptr && LookAlike(now, Expected((*before)[row][col], mode))) continue;
      changed[static_cast<std::size_t>(row * impl.cols + col)] = true;
      if (col == 0 || !changed[static_cast<std::size_t>(row * impl.cols + col - 1)]) {
        ++counted.runs;
      }
      std::string utf8;
      AppendUtf8(utf8, now.ch);
      counted.floor += static_cast<long>(utf8.size());
    }
  }

  impl.writes.clear();
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = TokenEnd(bytes, at);
    const std::string_view token = bytes.substr(at, end - at);
    const auto size = static_cast<long>(token.size());
    const Kind kind = KindOf(token);
    impl.token_bytes = kind == Kind::kGlyph ? size : 0;
    impl.Feed(token);
    switch (kind) {
      case Kind::kGlyph:
        break;  // counted by the cell it lands on, below
      case Kind::kAddress:
        counted.addresses += size;
        ++counted.moves;
        break;
      case Kind::kLineAddress:
        counted.line_addresses += size;
        ++counted.moves;
        break;
      case Kind::kRelative:
        counted.relative_moves += size;
        ++counted.moves;
        break;
      case Kind::kControlMove:
        counted.control_moves += size;
        ++counted.moves;
        break;
      case Kind::kReset:
        counted.resets += size;
        counted.sgr += size;
        ++counted.sgr_sequences;
        break;
      case Kind::kSgr:
        counted.sgr += size;
        ++counted.sgr_sequences;
        break;
      case Kind::kErase:
        counted.erases += size;
        break;
      case Kind::kRepeat:
        counted.repeats += size;
        break;
      case Kind::kOther:
        counted.other += size;
        break;
    }
    counted.total += size;
    at = end;
  }

  // Each glyph by the cell it landed on: the last write of a changed cell draws it, the
  // only write of an unchanged cell with the glyph it showed passes through a gap, and
  // every other write does not stay.
  std::vector<int> writes_of(impl.shown.size(), 0);
  std::vector<std::size_t> last(impl.shown.size(), 0);
  for (std::size_t i = 0; i < impl.writes.size(); ++i) {
    const auto at = static_cast<std::size_t>(impl.writes[i].at);
    ++writes_of[at];
    last[at] = i;
  }
  for (std::size_t i = 0; i < impl.writes.size(); ++i) {
    const Impl::Write& write = impl.writes[i];
    if (write.bytes <= 0) continue;  // an erase, or a repeated glyph
    const auto at = static_cast<std::size_t>(write.at);
    if (changed[at] && last[at] == i) {
      counted.changed_glyphs += write.bytes;
    } else if (!changed[at] && writes_of[at] == 1 && impl.shown[at] == write.ch) {
      counted.rewritten_glyphs += write.bytes;
    } else {
      counted.passing_glyphs += write.bytes;
    }
  }
  impl.Apply();
  return counted;
}

}  // namespace taviro::testing
