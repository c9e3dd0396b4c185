// The result table engine shared by the seven series tables: layout choice, header,
// column geometry, cells, the row loop with its paging, frames and plan counters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/student.hpp"

namespace taviro {

struct ReportContext;

enum class TableMode : std::uint8_t {
  kSampleOnly = 0,
  kIndividualOnly = 1,
  kSideBySide = 2,
};

// The layout of a table, or nothing when there is nothing to show.
// individual_has_list: there is a chosen individual and his list of the series is not
// empty.
std::optional<TableMode> ChooseTableMode(bool individual_has_list, unsigned sample_count,
                                         bool totals_empty);

// Column width w of a table of n columns (both halves in side-by-side mode).
double ColumnWidth(TableMode mode, int n);
// Screen column where title i (1 to n) starts: the rounded multiples of w.
int TitleColumn(TableMode mode, int n, int i);

// Clears the screen and draws the title line, the captions and the column titles (CP850,
// n of them). Returns the column width w.
double DrawTableHeader(const ReportContext& report, char letter, TableMode mode,
                       const std::vector<std::string>& titles);
// The value through the mask, centred in the rounded width, in the text colour. The caller moves
// the column on.
void WriteTableCell(const ReportContext& report, int col, int row, double value, double w,
                    std::string_view mask);

// The "plan" column: each session is a half-plan, two half-plans make a plan.
struct PlanCounters {
  int plan = 1;
  int half_plan = 0;

  void Advance();
  // Shown as plan.half-plan: 1.1, 1.2, 2.1, ...
  double Value() const { return plan + half_plan / 10.0; }
};

// One measure of a series: its masks on either side and the factor of the stored value
// (the speeds of series T and B are stored in tens).
struct MeasureFormat {
  std::string_view individual_mask;
  std::string_view sample_mask;
  double scale = 1.0;
};

// What a series table declares; the engine does the rest.
struct SeriesTable {
  Series series = Series::kT;
  // Series A to F: a "plan" column on the left and the count on the sample's side.
  bool plan_and_count = true;
  std::vector<MeasureFormat> measures;
  // Column titles (UTF-8) by table mode.
  std::array<std::vector<std::string_view>, 3> titles;
  // The chosen individual's list of the series counts as not empty.
  bool individual_has_list = false;
  // The chosen individual's stored values, one row per session, in measure order.
  std::vector<std::vector<double>> individual_rows;
  // Drawn after every header (the series E tolerance lines).
  void (*after_header)(const ReportContext&) = nullptr;
};

// Draws the whole table page by page through the pager; returns at once, leaving the
// screen alone, when there is nothing to show.
void ShowSeriesTable(const ReportContext& report, const SeriesTable& table);

}  // namespace taviro
