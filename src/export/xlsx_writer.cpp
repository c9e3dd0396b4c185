/*
 * Turns a streamed book into an .xlsx file through libxlsxwriter. WriteWorkbook opens the
 * library's workbook, adds the sheets in the book's order, then the sheet of charts, and closes
 * it; the close assembles the file, so its result decides success. Rows pass from each source
 * straight to the library and are not kept here; only the longest text of each column is
 * remembered, for the widths. A failed step ends the work with a French reason.
 */
#include "export/xlsx_writer.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/documents/silenced_stderr.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/system/build_settings.hpp"

namespace taviro {

namespace {

constexpr double kMargin = 2.0;
constexpr double kWidest = 60.0;
constexpr char kTitle[] = "TAVIRO : résultats des élèves";
// The charts two abreast, each over about 8 columns and 15 rows at their default size.
constexpr lxw_row_t kChartsTop = 2;
constexpr lxw_row_t kChartRows = 16;
constexpr lxw_col_t kChartColumns = 9;

// Two decimals give "0.00" and none gives "0", so a cell keeps its trailing zeros.
std::string NumberFormat(int decimals) {
  return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
}

// The text a cell shows, for its column's width.
std::size_t ShownLength(const SheetCell& cell) {
  switch (cell.kind) {
    case SheetCell::Kind::kText:
      return Utf8Length(cell.text);
    case SheetCell::Kind::kNumber: {
      std::size_t digits = std::to_string(cell.number.units).size();
      if (cell.number.decimals > 0) {
        // At least one digit stands before the point, and the point itself counts: 5 units with 1
        // decimal is "0.5", max(1, 2) + 1 = 3; 1234 units with 2 decimals is "12.34", max(4, 3) +
        // 1 = 5.
        digits = std::max(digits, static_cast<std::size_t>(cell.number.decimals) + 1) + 1;
      }
      return digits;
    }
    case SheetCell::Kind::kEmpty:
      break;
  }
  return 0;
}

// Owns the library's workbook, and through it the sheets, charts and formats, whose pointers are
// valid only until the close. Copying is deleted because two owners would close the same workbook
// twice.
class Workbook {
 public:
  Workbook(const std::string& path, const std::string& scratch_folder)
      : book_(New(path, scratch_folder)) {
    if (book_ == nullptr) return;
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    // The date is the library's: now.
    const std::string author = std::string("TAVIRO ") + build::kVersion;
    lxw_doc_properties properties{};
    // The library's struct wants char* but copies the strings, so the casts are harmless and
    // `author` may end with the constructor.
    properties.title = const_cast<char*>(kTitle);
    properties.author = const_cast<char*>(author.c_str());
    workbook_set_properties(book_, &properties);
  }
  ~Workbook() {
    // Reached with a workbook still open when a sheet or the charts failed: closing is also what
    // frees it. The result is dropped, as the caller already has a reason.
    if (book_ != nullptr) workbook_close(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  bool ok() const { return book_ != nullptr; }

  // Writes the rows as they come, in order: the library keeps only the last one. The
  // widths and the filter, which depend on every row, are set after them.
  bool AddSheet(const SheetSource& sheet) {
    lxw_worksheet* page = workbook_add_worksheet(book_, sheet.name.c_str());
    if (page == nullptr) return false;
    std::vector<std::size_t> longest(sheet.header.size(), 0);
    for (std::size_t c = 0; c < sheet.header.size(); ++c) {
      worksheet_write_string(page, 0, Column(c), sheet.header[c].c_str(), header_);
      longest[c] = Utf8Length(sheet.header[c]);
    }
    lxw_row_t r = 1;
    sheet.rows([&](const std::vector<SheetCell>& row) {
      // Cells past the header's last column are left out, since `longest` has one entry for each
      // header. An empty cell writes nothing and counts as length 0.
      for (std::size_t c = 0; c < row.size() && c < longest.size(); ++c) {
        const SheetCell& cell = row[c];
        if (cell.kind == SheetCell::Kind::kText) {
          worksheet_write_string(page, r, Column(c), cell.text.c_str(), nullptr);
        } else if (cell.kind == SheetCell::Kind::kNumber) {
          worksheet_write_number(page, r, Column(c), cell.number.Value(),
                                 Decimals(cell.number.decimals));
        }
        longest[c] = std::max(longest[c], ShownLength(cell));
      }
      ++r;
    });
    for (std::size_t c = 0; c < longest.size(); ++c) {
      worksheet_set_column(page, Column(c), Column(c), ColumnWidthFor(longest[c]), nullptr);
    }
    worksheet_freeze_panes(page, 1, 0);
    // r is now one past the last row written, so r - 1 ends the filter on it; with no rows it is
    // 0, the header alone. The test for an empty header keeps size() - 1 from wrapping round.
    worksheet_autofilter(page, 0, 0, r - 1, Column(longest.empty() ? 0 : longest.size() - 1));
    return true;
  }

  // The sheet of charts, over the cells of the sheet `charted` (already added).
  bool AddCharts(const StreamedBook& book) {
    lxw_worksheet* page = workbook_add_worksheet(book_, book.charts_sheet.c_str());
    if (page == nullptr) return false;
    worksheet_write_string(page, 0, 0, book.charts_heading.c_str(), header_);
    for (std::size_t i = 0; i < book.charts.size(); ++i) {
      const SheetChart& chart = book.charts[i];
      // Chart 3, the fourth, goes to row 2 + 1 * 16 = 18 and column 1 * 9 = 9. The place depends
      // on i alone, so a chart with no lines keeps its slot and the others don't move.
      const lxw_row_t row = kChartsTop + static_cast<lxw_row_t>(i / 2) * kChartRows;
      const lxw_col_t col = static_cast<lxw_col_t>(i % 2) * kChartColumns;
      if (chart.lines.empty()) {
        const std::string none = chart.title + " : aucune séance";
        worksheet_write_string(page, row, col, none.c_str(), nullptr);
        continue;
      }
      lxw_chart* drawn = workbook_add_chart(book_, LXW_CHART_LINE);
      if (drawn == nullptr) return false;
      chart_title_set_name(drawn, chart.title.c_str());
      chart_axis_set_name(drawn->x_axis, chart.category_title.c_str());
      chart_legend_set_position(drawn, LXW_CHART_LEGEND_BOTTOM);
      for (const SheetChart::Line& line : chart.lines) {
        // The series starts without ranges: SetRange gives them as row and column numbers, which
        // spares building formulas and quoting the sheet's name.
        lxw_chart_series* series = chart_add_series(drawn, nullptr, nullptr);
        if (series == nullptr) return false;
        SetRange(book.charted, chart.categories, series, chart_series_set_categories);
        SetRange(book.charted, line.values, series, chart_series_set_values);
        chart_series_set_name(series, line.name.c_str());
        // A series of one session is one point: without a marker it would not show.
        chart_series_set_marker_type(series, LXW_CHART_MARKER_AUTOMATIC);
      }
      if (worksheet_insert_chart(page, row, col, drawn) != LXW_NO_ERROR) return false;
    }
    return true;
  }

  // Writes the file: false when it could not be written whole.
  bool Close() {
    const lxw_error error = workbook_close(book_);
    // Cleared even on failure, because workbook_close frees the workbook either way and the
    // destructor must not close it again.
    book_ = nullptr;
    return error == LXW_NO_ERROR;
  }

 private:
  static lxw_workbook* New(const std::string& path, const std::string& scratch_folder) {
    lxw_workbook_options options{};
    // In this mode finished rows go to a temporary file in the scratch folder, which is why cells
    // must be written in row order.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratch_folder.c_str());
    return workbook_new_opt(path.c_str(), &options);
  }
  static lxw_col_t Column(std::size_t c) { return static_cast<lxw_col_t>(c); }
  // The sheet's rows under its header row.
  static lxw_row_t Row(std::size_t r) { return static_cast<lxw_row_t>(r + 1); }

  using RangeSetter = void (*)(lxw_chart_series*, const char*, lxw_row_t, lxw_col_t, lxw_row_t,
                               lxw_col_t);
  // Both ends are inclusive: first_row 0 with 4 rows covers sheet rows 1 to 4. The range needs at
  // least one row, or its end would fall before its start.
  static void SetRange(const std::string& sheet, const SheetRange& range, lxw_chart_series* series,
                       RangeSetter set) {
    const lxw_row_t first = Row(range.first_row);
    set(series, sheet.c_str(), first, Column(range.column),
        first + static_cast<lxw_row_t>(range.rows) - 1, Column(range.column));
  }

  // One format for each count of decimals, made on first use and shared by all the sheets, instead
  // of a new one for every cell.
  lxw_format* Decimals(int decimals) {
    auto found = number_formats_.find(decimals);
    if (found != number_formats_.end()) return found->second;
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, NumberFormat(decimals).c_str());
    return number_formats_[decimals] = format;
  }

  lxw_workbook* book_;
  lxw_format* header_ = nullptr;
  std::map<int, lxw_format*> number_formats_;
};

}  // namespace

// Counts code points by skipping continuation bytes (10xxxxxx): "Élèves" is 8 bytes but counts 6.
std::size_t Utf8Length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A longest text of 10 gives a width of 12; from 58 on, the width stays at 60.
double ColumnWidthFor(std::size_t longest_text) {
  return std::min(static_cast<double>(longest_text) + kMargin, kWidest);
}

std::optional<std::string> WriteWorkbook(const StreamedBook& export_book, const std::string& path,
                                         const std::string& scratch_folder) {
  const SilencedStderr quiet;  // the library's own messages are English and many
  // Declared after `quiet`, so destroyed before it: a close made by the destructor is silenced
  // too.
  Workbook book(path, scratch_folder);
  if (!book.ok()) return "le classeur n'a pas pu être préparé";
  for (const SheetSource& sheet : export_book.sheets) {
    if (!book.AddSheet(sheet)) return "la feuille « " + sheet.name + " » n'a pas pu être ajoutée";
  }
  if (!book.AddCharts(export_book)) {
    return "la feuille « " + export_book.charts_sheet + " » n'a pas pu être ajoutée";
  }
  // Cleared so that a value left by an earlier call is not taken for the cause of a failed close.
  errno = 0;
  if (!book.Close()) {
    // The library says only that the file failed; errno tells a full disk apart.
    const int error = errno;
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    // Any other errno is reported as a plain input/output error, since it may not come from the
    // write that failed.
    return WriteFailureReason(full ? error : EIO);
  }
  return std::nullopt;
}

}  // namespace taviro
