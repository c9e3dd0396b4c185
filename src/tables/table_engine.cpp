/*
 * Draws a series table as pages of up to 15 rows, with the chosen individual on the left, the
 * sample on the right, or one of them alone. The layout is chosen first, since it fixes the title
 * list, the column width and which rows are read. A single loop then walks both row lists in step,
 * one session per line. Each page is cleared and headed first, filled, framed to its height and
 * then given to the pager, so that order must hold.
 */
#include "tables/table_engine.hpp"

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "report/pager.hpp"
#include "report/report_context.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

constexpr int kLeftStart = 3;    // first column of the left half
constexpr int kRightStart = 42;  // first column of the right half
// The inside of one frame: columns 3 to 39 on the left, 42 to 78 on the right.
constexpr int kCaptionWidth = 37;
constexpr int kFirstDataRow = 9;
constexpr int kLastDataRow = 23;  // 15 data rows a page

int RoundedWidth(double w) {
  return static_cast<int>(RoundToLong(w));
}

void DrawFrames(const ReportContext& report, TableMode mode, int bottom) {
  Screen& screen = report.ui.screen;
  screen.DrawFrame(Rect{2, 4, 40, bottom}, kMenuFrame, kTableFrameAttr);
  if (mode == TableMode::kSideBySide) {
    screen.DrawFrame(Rect{41, 4, 79, bottom}, kMenuFrame, kTableFrameAttr);
  }
}

// Writes a row's cells one after the other, rw columns apart.
struct RowWriter {
  const ReportContext& report;
  int row;
  double w;
  int col = kLeftStart;

  void Cell(double value, std::string_view mask) {
    WriteTableCell(report, col, row, value, w, mask);
    // The step is the rounded width: with w = 9.25 the cells start at 3, 12, 21 and 30.
    col += RoundedWidth(w);
  }
};

}  // namespace

std::optional<TableMode> ChooseTableMode(bool individual_has_list, unsigned sample_count,
                                         bool totals_empty) {
  // The sample counts only when students are selected and the series has totals; either one alone
  // is not enough.
  const bool sample = sample_count > 0 && !totals_empty;
  if (!individual_has_list) {
    if (!sample) return std::nullopt;
    return TableMode::kSampleOnly;
  }
  return sample ? TableMode::kSideBySide : TableMode::kIndividualOnly;
}

double ColumnWidth(TableMode mode, int n) {
  // Side by side, n counts the titles of both halves, so six titles share 74 columns at 12.33
  // each, three to a frame.
  return (mode == TableMode::kSideBySide ? 74.0 : 37.0) / n;
}

int TitleColumn(TableMode mode, int n, int i) {
  const double w = ColumnWidth(mode, n);
  const int h = n / 2;
  // Titles after the first half restart from the right frame. With n = 4, w is 18.5 and the titles
  // start at 3, 22, 42 and 61.
  if (mode == TableMode::kSideBySide && i > h) {
    return kRightStart + RoundedWidth((i - 1 - h) * w);
  }
  return kLeftStart + RoundedWidth((i - 1) * w);
}

double DrawTableHeader(const ReportContext& report, char letter, TableMode mode,
                       const std::vector<std::string>& titles) {
  Ui& ui = report.ui;
  ui.screen.Clear();
  ui.screen.FastWrite(Cp(" série ") + letter + " ", 1, 2, ui.Attr(Colour::kMessage));
  int caption_col = kLeftStart;
  if (mode != TableMode::kSampleOnly) {
    if (const Student* individual = report.Individual()) {
      ui.screen.FastWrite(Centre(DisplayName(individual->name), kCaptionWidth), 5, caption_col,
                          ui.Attr(Colour::kMessage));
    }
    // The sample's caption moves right only when the individual has taken the left half; alone, it
    // stays on the left.
    caption_col = kRightStart;
  }
  if (mode != TableMode::kIndividualOnly) {
    ui.screen.FastWrite("            ECHANTILLON              ", 5, caption_col,
                        ui.Attr(Colour::kMessage));
  }
  const int n = static_cast<int>(titles.size());
  const double w = ColumnWidth(mode, n);
  const int rw = RoundedWidth(w);
  for (int i = 1; i <= n; ++i) {
    ui.screen.FastWrite(Centre(titles[static_cast<std::size_t>(i - 1)], rw), 7,
                        TitleColumn(mode, n, i), ui.Attr(Colour::kEmphasis));
  }
  return w;
}

void WriteTableCell(const ReportContext& report, int col, int row, double value, double w,
                    std::string_view mask) {
  report.ui.screen.FastWrite(Centre(FormatMask(value, mask), RoundedWidth(w)), row, col,
                             report.ui.Attr(Colour::kText));
}

void PlanCounters::Advance() {
  ++half_plan;
  // From the initial 1 and 0, successive calls give 1.1, 1.2, then 2.1: the third half-plan opens
  // the next plan.
  if (half_plan == 3) {
    ++plan;
    half_plan = 1;
  }
}

void ShowSeriesTable(const ReportContext& report, const SeriesTable& table) {
  const Student* individual = report.Individual();
  const std::vector<SessionTotal>& totals = report.selection.Totals(table.series);
  const unsigned sample_count = report.selection.sample_count;
  const auto mode = ChooseTableMode(individual != nullptr && table.individual_has_list,
                                    sample_count, totals.empty());
  if (!mode) return;

  std::vector<std::string> titles;
  // The mode's numeric value picks the title list. The titles are converted once and serve every
  // page.
  for (std::string_view title : table.titles[static_cast<std::size_t>(*mode)]) {
    titles.push_back(Cp(title));
  }
  const char letter = SeriesLetter(table.series);
  auto header = [&] {
    const double width = DrawTableHeader(report, letter, *mode, titles);
    // Must come after the header, which clears the screen.
    if (table.after_header != nullptr) table.after_header(report);
    return width;
  };

  // The sample side is read only in modes 0 and 2, the individual's only in 1 and 2.
  const std::size_t individual_rows =
      individual != nullptr && *mode != TableMode::kSampleOnly ? table.individual_rows.size() : 0;
  const std::size_t sample_rows =
      sample_count > 0 && *mode != TableMode::kIndividualOnly ? totals.size() : 0;
  std::size_t next_individual = 0;
  std::size_t next_total = 0;
  PlanCounters plan;
  const double w = header();
  // One above the first data row, because the loop moves down before it writes.
  int row = kFirstDataRow - 1;

  // Runs until both lists are used up; the shorter one leaves its half blank on the remaining
  // lines.
  while (next_individual < individual_rows || next_total < sample_rows) {
    if (table.plan_and_count) plan.Advance();
    // Tested only when another session is waiting, so a table of exactly 15 rows gives one page
    // and no empty second one. The plan counter is not reset and runs on across pages.
    if (row == kLastDataRow) {
      DrawFrames(report, *mode, kLastDataRow + 1);
      Pager(report);
      header();
      row = kFirstDataRow - 1;
    }
    ++row;
    RowWriter cells{report, row, w};
    if (table.plan_and_count) cells.Cell(plan.Value(), "##.#");
    if (*mode != TableMode::kSampleOnly) {
      if (next_individual < individual_rows) {
        const std::vector<double>& values = table.individual_rows[next_individual++];
        for (std::size_t m = 0; m < table.measures.size() && m < values.size(); ++m) {
          cells.Cell(values[m] * table.measures[m].scale, table.measures[m].individual_mask);
        }
      }
      // Set even when the individual has no session left, so that the sample's cells stay under
      // their own titles.
      cells.col = kRightStart;
    }
    if (next_total < sample_rows) {
      const SessionTotal& total = totals[next_total++];
      for (std::size_t m = 0; m < table.measures.size() && m < total.sums.size(); ++m) {
        // The totals hold sums, so this is the mean: a sum of 36 with scale 10 and a count of 3
        // shows 120.
        cells.Cell(total.sums[m] * table.measures[m].scale / total.count,
                   table.measures[m].sample_mask);
      }
      // A count above 999 does not fit the mask and shows as stars.
      if (table.plan_and_count) cells.Cell(total.count, "###");
    }
  }
  // The last page's frame closes just under its last row, so a short table gets a short frame.
  DrawFrames(report, *mode, row + 1);
  Pager(report);
}

}  // namespace taviro
