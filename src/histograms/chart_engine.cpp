/*
 * Draws a histogram as text bars, page by page. RunChart walks the individual's and the sample's
 * values side by side, DrawChartFrame clears the screen and lays out each page, and DrawBar raises
 * one bar using the step the frame returned. Rows 4 to 24 carry 20 steps between the two bounds,
 * so the labels and the bars agree only while both use that step. The two lists may differ in
 * length; pages go on until both are used up.
 */
#include "histograms/chart_engine.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "report/pager.hpp"
#include "report/report_context.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

// Picks a row spacing that divides the 20 steps and keeps the labels whole: a range of 100 gets a
// label every 4 rows, 20 apart, and a range of 8 one every 5 rows, 2 apart. An odd range that 5
// does not divide gets its two ends only.
int LabelInterval(long range) {
  if (range % 5 == 0) return 4;
  if (range % 4 == 0) return 5;
  if (range % 2 == 0) return 10;
  return 20;
}

// The title starts at column 3 and " /" follows it, so this leaves one blank after the slash.
// size() counts columns because CP850 takes one byte per character.
int LabelColumn(const ChartRequest& request) {
  return 3 + static_cast<int>(request.title.size()) + 3;
}

// A half plan counts as the plan it belongs to: 23 half plans end in plan 12.
std::string PlanRange(unsigned first_plan, unsigned half_plans_drawn) {
  return "plans (" + std::to_string(first_plan) + ".." +
         std::to_string((half_plans_drawn + 1) / 2) + ")";
}

double DrawChartFrame(const ReportContext& report, const ChartRequest& request) {
  Ui& ui = report.ui;
  Screen& screen = ui.screen;
  screen.Clear();
  screen.FastWrite(Cp(" série ") + request.series_letter + " ", 1, 2, ui.Attr(Colour::kMessage));
  screen.FastWrite(request.title + " /", 2, 3, kChartTextAttr);

  const std::string sample_legend = Cp("▒ ECHANTILLON");
  if (request.individual_name) {
    const std::string& name = *request.individual_name;
    screen.FastWrite(Cp("█ ") + name, 1, 13, ui.Attr(Colour::kEmphasis));
    if (request.sample_shown) {
      screen.FastWrite(sample_legend, 1, 17 + static_cast<int>(name.size()),
                       ui.Attr(Colour::kText));
    }
  } else {
    screen.FastWrite(sample_legend, 1, 13, ui.Attr(Colour::kText));
  }

  const double step = (request.upper - request.lower) / 20;
  const int interval = LabelInterval(RoundToLong(request.upper - request.lower));
  for (int row = kChartTopRow; row <= kChartBottomRow; row += interval) {
    const long label = RoundToLong(request.lower + step * (kChartBottomRow - row));
    screen.FastWrite(PadLeft(std::to_string(label), 6) + "_", row, 1, kChartTextAttr);
  }
  const std::string axis = Cp("│");
  for (int row = kChartTopRow; row <= kChartBottomRow; ++row) {
    screen.FastWrite(axis, row, 8, kChartTextAttr);
  }
  return step;
}

// With lower 0 and step 5, a value of 12 fills two cells and 13 fills three, since 10 + 2.5 is
// within 13. A value equal to the upper bound fills 20 cells, up to row 5; row 4 takes values at
// least half a step higher, and anything beyond is cut there. A value below lower draws nothing.
void DrawBar(Ui& ui, int column, double value, double step, double lower, BarKind kind) {
  const std::string cell = kind == BarKind::kIndividual ? Cp("█") : Cp("▒");
  const std::uint8_t attr =
      ui.Attr(kind == BarKind::kIndividual ? Colour::kEmphasis : Colour::kText);
  Screen& screen = ui.screen;

  // The level is accumulated by repeated addition, as the bar climbs.
  int row = kChartBottomRow;
  double level = lower;
  bool drawn = false;
  while (row >= kChartTopRow) {
    if (level + step > value) break;
    screen.FastWrite(cell, row, column, attr);
    drawn = true;
    level += step;
    --row;
  }
  if (row >= kChartTopRow && level + step / 2 <= value) {
    // A remainder of at least half a step counts as a whole cell.
    screen.FastWrite(cell, row, column, attr);
  } else if (!drawn && value >= lower) {
    // Present but too small for a cell.
    screen.FastWrite("_", kChartBottomRow, column, attr);
  }
}

void RunChart(const ReportContext& report, const ChartRequest& request) {
  const int label_column = LabelColumn(request);
  double step = DrawChartFrame(report, request);
  const std::vector<double>& individual = request.individual;
  const std::vector<double>& sample = request.sample;
  std::size_t next_individual = 0;
  std::size_t next_sample = 0;
  auto entries_left = [&] {
    return next_individual < individual.size() || next_sample < sample.size();
  };

  int column = kChartFirstColumn;
  unsigned half_plans = 0;
  unsigned first_plan = 1;
  while (entries_left()) {
    if (next_individual < individual.size()) {
      DrawBar(report.ui, column, individual[next_individual++], step, request.lower,
              BarKind::kIndividual);
    }
    // A position takes three columns: individual, sample, blank. The column advances even when one
    // list has ended, so 23 positions lead exactly from 10 to kChartEndColumn.
    ++column;
    if (next_sample < sample.size()) {
      DrawBar(report.ui, column, sample[next_sample++], step, request.lower, BarKind::kSample);
    }
    column += 2;
    half_plans += request.half_plans_per_node;
    // Without the second test, values ending exactly at the last position would be followed by an
    // empty page.
    if (column == kChartEndColumn && entries_left()) {
      report.ui.screen.FastWrite(PlanRange(first_plan, half_plans), 2, label_column,
                                 kChartTextAttr);
      Pager(report);
      step = DrawChartFrame(report, request);
      column = kChartFirstColumn;
      // After 23 half plans the page broke inside plan 12, so the next one starts at 12 again;
      // after 46 it starts at 24.
      first_plan = (half_plans + 2) / 2;
    }
  }
  report.ui.screen.FastWrite(PlanRange(first_plan, half_plans), 2, label_column, kChartTextAttr);
  Pager(report);
}

}  // namespace taviro
