// The chart engine shared by the ten histograms: the page frame, the bar and the chart
// run that pages 23 positions at a time through the pager.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace taviro {

struct ReportContext;
struct Ui;

// Everything one chart run draws. The values are already in the unit shown on the
// axis: the individual's value per session, and the sample's mean per session number.
struct ChartRequest {
  char series_letter = 'T';
  std::string title;  // CP850, at most 30 characters
  double lower = 0;
  double upper = 1;
  std::optional<std::string> individual_name;  // CP850 display name when there is one
  bool sample_shown = false;                   // the sample count is above 0
  std::vector<double> individual;              // empty when there is nothing to chart
  std::vector<double> sample;                  // empty when the sample is not shown
  unsigned half_plans_per_node = 1;            // 2 when each session is a whole plan
};

enum class BarKind { kSample = 1, kIndividual = 2 };

inline constexpr int kChartBottomRow = 24;
inline constexpr int kChartTopRow = 4;
inline constexpr int kChartFirstColumn = 10;
inline constexpr int kChartEndColumn = 79;  // next column once a page holds 23 positions

// Rows between two value labels for a value range rounded to a whole number.
int LabelInterval(long range);
// Column of the plan range on row 2.
int LabelColumn(const ChartRequest& request);
// "plans (first..last)".
std::string PlanRange(unsigned first_plan, unsigned half_plans_drawn);

// Clears the screen and draws the header, legend, title, value labels and axis of a
// page; returns the scale step.
double DrawChartFrame(const ReportContext& report, const ChartRequest& request);
// One bar from row 24 upward.
void DrawBar(Ui& ui, int column, double value, double step, double lower, BarKind kind);
// Every page of the chart, each ended by the pager.
void RunChart(const ReportContext& report, const ChartRequest& request);

}  // namespace taviro
