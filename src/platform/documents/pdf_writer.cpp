#include "platform/documents/pdf_writer.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "codepage/cp850.hpp"
#include "codepage/cp850_glyphs.hpp"
#include "platform/processes/printer_signals.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kSheetWidth = 210 * kPointsPerMm;
constexpr double kSheetHeight = 297 * kPointsPerMm;
constexpr double kMargin = 15 * kPointsPerMm;
constexpr double kCellWidth = (kSheetWidth - 2 * kMargin) / kScreenCols;
// Text screen cells are more than twice as high as wide; at 2.2 two pages and the gap
// between them fit the sheet's height.
constexpr double kCellHeight = 2.2 * kCellWidth;
constexpr int kGapRows = 2;
constexpr int kPagesPerSheet = 2;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The footer, small, in the bottom margin under the screen pages.
constexpr const char* kFooterFontFamily = "DejaVu Sans";
constexpr double kFooterFontSize = 7;
constexpr double kFooterBaselineFromBottom = 8 * kPointsPerMm;

// Where the cells of one sheet go. A sheet is laid out for two pages even when it
// holds one (the last sheet of an odd count), so that page sits where the first page
// of every other sheet does; more pages shrink the rows to fit.
struct SheetLayout {
  double cell_width;
  double cell_height;
  double left;
  double top;
  double page_step;  // from one page's top to the next one's
};

SheetLayout LayOut(std::size_t pages) {
  const int slots = static_cast<int>(std::max<std::size_t>(pages, kPagesPerSheet));
  const int rows = slots * kScreenRows + (slots - 1) * kGapRows;
  const double usable = kSheetHeight - 2 * kMargin;
  const double cell_height = std::min(kCellHeight, usable / rows);
  return {kCellWidth, cell_height, kMargin, kMargin + (usable - rows * cell_height) / 2,
          (kScreenRows + kGapRows) * cell_height};
}

// A box-drawing character as the lines leaving its cell's centre: none, single or
// double, towards each edge.
enum Line : std::uint8_t { kNone, kSingle, kDouble };
enum Side { kUp, kRight, kDown, kLeft };
using Arms = std::array<Line, 4>;  // indexed by Side

struct BoxCharacter {
  char32_t code_point;
  Arms arms;  // up, right, down, left
};

// The single-line characters of code page 850 and every double-line one.
constexpr std::array<BoxCharacter, 40> kBoxCharacters = {{
    {U'─', {kNone, kSingle, kNone, kSingle}},     {U'│', {kSingle, kNone, kSingle, kNone}},
    {U'┌', {kNone, kSingle, kSingle, kNone}},     {U'┐', {kNone, kNone, kSingle, kSingle}},
    {U'└', {kSingle, kSingle, kNone, kNone}},     {U'┘', {kSingle, kNone, kNone, kSingle}},
    {U'├', {kSingle, kSingle, kSingle, kNone}},   {U'┤', {kSingle, kNone, kSingle, kSingle}},
    {U'┬', {kNone, kSingle, kSingle, kSingle}},   {U'┴', {kSingle, kSingle, kNone, kSingle}},
    {U'┼', {kSingle, kSingle, kSingle, kSingle}}, {U'═', {kNone, kDouble, kNone, kDouble}},
    {U'║', {kDouble, kNone, kDouble, kNone}},     {U'╒', {kNone, kDouble, kSingle, kNone}},
    {U'╓', {kNone, kSingle, kDouble, kNone}},     {U'╔', {kNone, kDouble, kDouble, kNone}},
    {U'╕', {kNone, kNone, kSingle, kDouble}},     {U'╖', {kNone, kNone, kDouble, kSingle}},
    {U'╗', {kNone, kNone, kDouble, kDouble}},     {U'╘', {kSingle, kDouble, kNone, kNone}},
    {U'╙', {kDouble, kSingle, kNone, kNone}},     {U'╚', {kDouble, kDouble, kNone, kNone}},
    {U'╛', {kSingle, kNone, kNone, kDouble}},     {U'╜', {kDouble, kNone, kNone, kSingle}},
    {U'╝', {kDouble, kNone, kNone, kDouble}},     {U'╞', {kSingle, kDouble, kSingle, kNone}},
    {U'╟', {kDouble, kSingle, kDouble, kNone}},   {U'╠', {kDouble, kDouble, kDouble, kNone}},
    {U'╡', {kSingle, kNone, kSingle, kDouble}},   {U'╢', {kDouble, kNone, kDouble, kSingle}},
    {U'╣', {kDouble, kNone, kDouble, kDouble}},   {U'╤', {kNone, kDouble, kSingle, kDouble}},
    {U'╥', {kNone, kSingle, kDouble, kSingle}},   {U'╦', {kNone, kDouble, kDouble, kDouble}},
    {U'╧', {kSingle, kDouble, kNone, kDouble}},   {U'╨', {kDouble, kSingle, kNone, kSingle}},
    {U'╩', {kDouble, kDouble, kNone, kDouble}},   {U'╪', {kSingle, kDouble, kSingle, kDouble}},
    {U'╫', {kDouble, kSingle, kDouble, kSingle}}, {U'╬', {kDouble, kDouble, kDouble, kDouble}},
}};

std::optional<Arms> ArmsOf(char32_t code_point) {
  for (const BoxCharacter& box : kBoxCharacters) {
    if (box.code_point == code_point) return box.arms;
  }
  return std::nullopt;
}

struct Rect {
  double x, y, width, height;
};

struct CellBox {
  double x, y, width, height;
  double CentreX() const { return x + width / 2; }
  double CentreY() const { return y + height / 2; }
};

// The strokes of one box-drawing cell as filled rectangles. Each arm is measured
// along its own axis from the centre (> 0 towards its edge) and across it (< 0 left
// of a vertical arm, above a horizontal one). Where a stroke starts near the centre decides
// how arms join: a line going on through the centre, a corner closed on its outer
// line, a tee stopping at the nearer of two double lines.
class BoxStrokes {
 public:
  BoxStrokes(const CellBox& cell, const Arms& arms) : cell_(cell), arms_(arms) {
    thickness_ = cell.width / 8;
    offset_ = cell.width / 5;
  }

  template <typename Add>
  void Each(Add add) const {
    for (const Side side : {kUp, kRight, kDown, kLeft}) {
      if (arms_[side] == kSingle) add(Stroke(side, 0, SingleStart(side)));
      if (arms_[side] == kDouble) {
        add(Stroke(side, -offset_, DoubleStart(side, -1)));
        add(Stroke(side, offset_, DoubleStart(side, 1)));
      }
    }
  }

 private:
  static Side Opposite(Side side) { return static_cast<Side>((side + 2) % 4); }
  // The perpendicular arm on the given side (-1 or 1) of an arm.
  static Side Beside(Side side, int across) {
    const bool vertical = side == kUp || side == kDown;
    if (vertical) return across < 0 ? kLeft : kRight;
    return across < 0 ? kUp : kDown;
  }

  double SingleStart(Side side) const {
    const double half = thickness_ / 2;
    if (arms_[Opposite(side)] != kNone) return -half;
    const bool before = arms_[Beside(side, -1)] == kDouble;
    const bool after = arms_[Beside(side, 1)] == kDouble;
    if (before && after) return offset_ - half;   // a tee on a double line: the near one
    if (before || after) return -offset_ - half;  // a corner: the far line closes it
    return -half;
  }

  double DoubleStart(Side side, int across) const {
    const double half = thickness_ / 2;
    const Line beside = arms_[Beside(side, across)];
    if (beside == kDouble) return offset_ - half;  // turns into that arm's near line
    if (beside == kSingle) return -half;
    if (arms_[Opposite(side)] != kNone) return -half;  // goes on through the centre
    if (arms_[Beside(side, -across)] == kDouble) return -offset_ - half;  // outer corner
    return -half;
  }

  // The rectangle from `start` along the arm to the cell's edge, centred `across`.
  Rect Stroke(Side side, double across, double start) const {
    const double half = thickness_ / 2;
    const double cx = cell_.CentreX();
    const double cy = cell_.CentreY();
    switch (side) {
      case kUp:
        return {cx + across - half, cell_.y, thickness_, cy - start - cell_.y};
      case kDown:
        return {cx + across - half, cy + start, thickness_, cell_.y + cell_.height - cy - start};
      case kLeft:
        return {cell_.x, cy + across - half, cx - start - cell_.x, thickness_};
      case kRight:
      default:
        return {cx + start, cy + across - half, cell_.x + cell_.width - cx - start, thickness_};
    }
  }

  CellBox cell_;
  Arms arms_;
  double thickness_;
  double offset_;
};

// The shades ░ ▒ ▓ as levels 1 to 3: a quarter, a half, three quarters of black.
constexpr int kShadeLevels = 3;

std::optional<int> ShadeOf(char32_t code_point) {
  switch (code_point) {
    case U'░':
      return 1;
    case U'▒':
      return 2;
    case U'▓':
      return 3;
    default:
      return std::nullopt;
  }
}

// The blocks █ ▀ ▄ as the part of their cell they fill.
std::optional<Rect> BlockOf(char32_t code_point, const CellBox& cell) {
  switch (code_point) {
    case U'█':
      return Rect{cell.x, cell.y, cell.width, cell.height};
    case U'▀':
      return Rect{cell.x, cell.y, cell.width, cell.height / 2};
    case U'▄':
      return Rect{cell.x, cell.CentreY(), cell.width, cell.height / 2};
    default:
      return std::nullopt;
  }
}

bool IsBlank(char32_t code_point) {
  return code_point == U' ' || code_point == U'\u00A0';
}

struct CairoDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

// The font's glyph of each character, looked up once per document (the index does not
// depend on the size).
class GlyphTable {
 public:
  explicit GlyphTable(cairo_t* cr)
      : font_(cairo_scaled_font_reference(cairo_get_scaled_font(cr))) {}

  unsigned long Of(char32_t code_point) {
    const auto found = glyphs_.find(code_point);
    if (found != glyphs_.end()) return found->second;
    std::string utf8;
    AppendUtf8(utf8, code_point);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = 0;  // the font's "missing glyph"
    if (cairo_scaled_font_text_to_glyphs(font_.get(), 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
      index = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
    glyphs_.emplace(code_point, index);
    return index;
  }

 private:
  std::unique_ptr<cairo_scaled_font_t, CairoDeleter> font_;
  std::map<char32_t, unsigned long> glyphs_;
};

// Everything of one page of cells, gathered so that each kind is painted at once:
// strokes and blocks as one black shape (two cells' strokes then meet without the
// faint seam that separately smoothed edges leave), each shade as one grey shape,
// the text as glyphs placed cell by cell.
struct PagePaint {
  std::vector<Rect> black;
  std::array<std::vector<Rect>, kShadeLevels> shades;  // light, medium, dark
  std::vector<cairo_glyph_t> glyphs;
};

void AddCell(PagePaint& paint, GlyphTable& glyph_table, const Cell& cell, const CellBox& box,
             double glyph_dx, double baseline) {
  const char32_t code_point = Cp850Glyph(cell.ch, cell.line_drawing);
  if (IsBlank(code_point)) return;
  if (const std::optional<Arms> arms = ArmsOf(code_point)) {
    BoxStrokes(box, *arms).Each([&](const Rect& rect) { paint.black.push_back(rect); });
  } else if (const std::optional<Rect> block = BlockOf(code_point, box)) {
    paint.black.push_back(*block);
  } else if (const std::optional<int> shade = ShadeOf(code_point)) {
    paint.shades[static_cast<std::size_t>(*shade - 1)].push_back(
        {box.x, box.y, box.width, box.height});
  } else {
    paint.glyphs.push_back({glyph_table.Of(code_point), box.x + glyph_dx, baseline});
  }
}

// Cell edges are sums of the same doubles, equal to far below a printer's dot: they are
// compared on this grid.
constexpr double kEdgeGrid = 1e-6;

long long OnGrid(double value) {
  return std::llround(value / kEdgeGrid);
}

// The rectangles that continue one another along one axis, in the same band across it
// (touching or overlapping end to end), as one rectangle each: the union is the same.
// Each rectangle's band is put on the grid once, not at every comparison of the sort.
void JoinAlong(std::vector<Rect>& rects, bool horizontal) {
  struct Placed {
    long long band_at;
    long long band_size;
    double start;
    Rect rect;
  };
  std::vector<Placed> placed;
  placed.reserve(rects.size());
  for (const Rect& r : rects) {
    placed.push_back(horizontal ? Placed{OnGrid(r.y), OnGrid(r.height), r.x, r}
                                : Placed{OnGrid(r.x), OnGrid(r.width), r.y, r});
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.band_at, a.band_size, a.start) < std::tie(b.band_at, b.band_size, b.start);
  });
  const auto end = [horizontal](const Rect& r) {
    return horizontal ? r.x + r.width : r.y + r.height;
  };
  rects.clear();
  const Placed* band = nullptr;  // the band of the last rectangle kept
  for (const Placed& next : placed) {
    if (band != nullptr && band->band_at == next.band_at && band->band_size == next.band_size &&
        next.start <= end(rects.back()) + kEdgeGrid) {
      Rect& last = rects.back();
      const double reach = std::max(end(last), end(next.rect));
      if (horizontal) {
        last.width = reach - last.x;
      } else {
        last.height = reach - last.y;
      }
      continue;
    }
    rects.push_back(next.rect);
    band = &next;
  }
}

// Each kind of shape is painted as one path of as few rectangles as cover it: a frame's
// line or a bar is one rectangle, a run of shaded cells too, rather than one per cell.
void FillRects(cairo_t* cr, std::vector<Rect> rects, double black) {
  if (rects.empty()) return;
  JoinAlong(rects, true);
  JoinAlong(rects, false);
  cairo_new_path(cr);
  for (const Rect& rect : rects) cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  const double grey = 1 - black;
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void DrawSheet(cairo_t* cr, GlyphTable& glyph_table, const PdfSheet& sheet) {
  const SheetLayout layout = LayOut(sheet.size());
  // The font as large as the cell allows: its advance fills the width (DejaVu Sans
  // Mono is monospaced), its ascent and descent fit the height.
  cairo_set_font_size(cr, 1);
  cairo_font_extents_t unit{};
  cairo_font_extents(cr, &unit);
  const double size = std::min(layout.cell_width / unit.max_x_advance,
                               layout.cell_height / (unit.ascent + unit.descent));
  cairo_set_font_size(cr, size);
  const double glyph_dx = (layout.cell_width - unit.max_x_advance * size) / 2;
  const double baseline_dy =
      (layout.cell_height - (unit.ascent + unit.descent) * size) / 2 + unit.ascent * size;

  for (std::size_t p = 0; p < sheet.size(); ++p) {
    PagePaint paint;
    const double page_top = layout.top + static_cast<double>(p) * layout.page_step;
    // Each cell ends exactly where the next one starts, so that their shapes meet.
    const auto x_of = [&](int col) { return layout.left + col * layout.cell_width; };
    const auto y_of = [&](int row) { return page_top + row * layout.cell_height; };
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        const CellBox box{x_of(col), y_of(row), x_of(col + 1) - x_of(col),
                          y_of(row + 1) - y_of(row)};
        const Cell& cell = sheet[p][static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        AddCell(paint, glyph_table, cell, box, glyph_dx, y_of(row) + baseline_dy);
      }
    }
    for (std::size_t level = 0; level < paint.shades.size(); ++level) {
      FillRects(cr, paint.shades[level], static_cast<double>(level + 1) / (kShadeLevels + 1));
    }
    FillRects(cr, paint.black, 1);
    if (!paint.glyphs.empty()) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_show_glyphs(cr, paint.glyphs.data(), static_cast<int>(paint.glyphs.size()));
    }
  }
}

cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  PdfOutput& output = *static_cast<PdfOutput*>(closure);
  return output.Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The font the sheets are drawn in, with exact outlines and advances: the sheet is scaled
// and printed, never shown on a pixel grid, and the font is measured at size 1.
void SelectSheetFont(cairo_t* cr, const char* family) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const std::unique_ptr<cairo_font_options_t, CairoDeleter> options(cairo_font_options_create());
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options.get());
}

// Ends the surface's document: the failed write, or cairo's own failure, or none.
PdfResult FinishSurface(cairo_surface_t* surface, const PdfOutput& output) {
  cairo_surface_finish(surface);
  if (output.error != 0) return output.Failure();
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    return {false, "le rendu PDF a échoué (cairo " + std::to_string(status) + ")"};
  }
  return {true, {}};
}

}  // namespace

bool PdfOutput::Write(const unsigned char* data, std::size_t length) {
  if (error != 0) return false;
  if (bytes != nullptr) {
    bytes->append(reinterpret_cast<const char*>(data), length);
    return true;
  }
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

PdfResult PdfOutput::Failure() const {
  return {false, SystemErrorText(error), error};
}

struct PdfSheetStream::Drawing {
  PdfOutput* output;
  // A document that is not finished is dropped: cairo's surface, destroyed, would end it
  // with what it has, pages or none, into the output.
  bool dropped = false;
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface;
  std::unique_ptr<cairo_t, CairoDeleter> cr;
  std::optional<GlyphTable> glyphs;
};

PdfSheetStream::PdfSheetStream(PdfOutput& output) : output_(output), drawing_(new Drawing) {
  drawing_->output = &output_;
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    const auto& drawing = *static_cast<const Drawing*>(closure);
    if (drawing.dropped) return CAIRO_STATUS_SUCCESS;
    return WriteToStream(drawing.output, data, length);
  };
  drawing_->surface.reset(
      cairo_pdf_surface_create_for_stream(write, drawing_.get(), kSheetWidth, kSheetHeight));
  drawing_->cr.reset(cairo_create(drawing_->surface.get()));
  SelectSheetFont(drawing_->cr.get(), kFontFamily);
  drawing_->glyphs.emplace(drawing_->cr.get());
}

PdfSheetStream::~PdfSheetStream() {
  drawing_->dropped = true;
}

bool PdfSheetStream::Add(const PdfSheet& sheet) {
  const PrinterSignalsIgnored ignored;
  cairo_t* cr = drawing_->cr.get();
  DrawSheet(cr, *drawing_->glyphs, sheet);
  cairo_show_page(cr);
  ++sheets_;
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS && output_.error == 0;
}

PdfResult PdfSheetStream::Finish() {
  const PrinterSignalsIgnored ignored;
  if (sheets_ == 0) return {false, "aucune page à écrire"};
  drawing_->glyphs.reset();
  drawing_->cr.reset();
  return FinishSurface(drawing_->surface.get(), output_);
}

PdfResult RenderFooters(const std::vector<std::string>& footers, PdfOutput& output) {
  if (footers.empty()) return {false, "aucune page à écrire"};
  const PrinterSignalsIgnored ignored;
  const std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_pdf_surface_create_for_stream(WriteToStream, &output, kSheetWidth, kSheetHeight));
  {
    const std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    SelectSheetFont(cr.get(), kFooterFontFamily);
    cairo_set_font_size(cr.get(), kFooterFontSize);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const std::string& footer : footers) {
      // In the bottom margin, from the left edge of the screen pages.
      cairo_move_to(cr.get(), kMargin, kSheetHeight - kFooterBaselineFromBottom);
      cairo_show_text(cr.get(), footer.c_str());
      cairo_show_page(cr.get());
    }
  }
  return FinishSurface(surface.get(), output);
}

}  // namespace taviro
