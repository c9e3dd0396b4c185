/*
 * Checks how charts are drawn, by rendering into an in-memory screen and reading cells and
 * attributes back by row and column. The tests go from single bars, through the scale labels, axis
 * and legends of the frame, to whole charts run through the pager. The fixture supplies the screen
 * and the column helpers, and the parameterized suites add tables of bounds, values and page
 * ranges. Paged charts wait for a key on each page, so those tests queue their keys before
 * RunChart and then examine the screens captured at each read, since the pager leaves a blank
 * screen behind.
 */
#include "histograms/chart_engine.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;

// The histograms draw on the whole screen: the shell takes the main window off first.
struct ChartFixture : ::testing::Test {
  ChartFixture() { t.app.ui.windows.EraseTop(t.app.ui.screen); }

  // Column `col` from row 4 (top) to row 24 (bottom), as UTF-8 cells.
  std::vector<std::string> Column(const ScreenCells& cells, int col) const {
    std::vector<std::string> out;
    for (int row = kChartTopRow; row <= kChartBottomRow; ++row) {
      out.push_back(testing::TextAt(cells, row, col, 1));
    }
    return out;
  }
  // A column holding `cells` copies of `glyph` from row 24 up, or only "_" on row 24.
  static std::vector<std::string> Expected(int cells, const std::string& glyph, bool underscore) {
    // Index 0 is row 4 and index 20 is row 24, the same order Column returns, so the two vectors
    // compare directly. `cells` must not exceed 21, or the index below would go negative.
    std::vector<std::string> out(21, " ");
    for (int i = 0; i < cells; ++i) out[static_cast<std::size_t>(20 - i)] = glyph;
    if (underscore) out[20] = "_";
    return out;
  }

  TestApp t;
};

// One value on a scale and the bar it should give. `underscore` marks a value that is on the scale
// but rounds to no cell; with zero cells and no underscore the column stays blank.
struct BarCase {
  double lower;
  double upper;
  double value;
  int cells;
  bool underscore;
};

class BarTest : public ChartFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTest, CellsFromTheBottomRow) {
  const BarCase& c = GetParam();
  // Twenty steps span the 21 rows, so a value at the upper bound fills 20 cells and leaves row 4
  // free for values beyond it.
  const double step = (c.upper - c.lower) / 20;
  DrawBar(t.app.ui, 20, c.value, step, c.lower, BarKind::kIndividual);
  DrawBar(t.app.ui, 21, c.value, step, c.lower, BarKind::kSample);
  const ScreenCells& cells = t.screen().cells();
  EXPECT_EQ(Column(cells, 20), Expected(c.cells, "█", c.underscore)) << c.value;
  EXPECT_EQ(Column(cells, 21), Expected(c.cells, "▒", c.underscore)) << c.value;
  // A blank column has no glyph whose colour could be checked, so the attributes matter only when
  // row 24 holds something.
  if (c.cells > 0 || c.underscore) {
    EXPECT_EQ(t.AttrAt(24, 20), t.Attr(Colour::kEmphasis));
    EXPECT_EQ(t.AttrAt(24, 21), t.Attr(Colour::kText));
  }
  // A bar is cut at 21 cells, which ends on row 4. The value 500 on 0..100 would otherwise be 100
  // cells high and run over the header rows.
  EXPECT_EQ(t.TextAt(3, 20, 2), "  ") << "nothing above the plotting area";
}

// On 0..100 the step is 5: 47.5 is 9.5 steps and gives 10 cells, 47.4 is 9.48 and gives 9, and 2
// is 0.4 and leaves only the underscore. 103 is 20.6 steps and takes the 21st cell.
INSTANTIATE_TEST_SUITE_P(
    Values, BarTest,
    ::testing::Values(BarCase{0, 100, 47.5, 10, false},  // the half step counts as a cell
                      BarCase{0, 100, 47.4, 9, false}, BarCase{0, 100, 2, 0, true},
                      BarCase{0, 100, 0, 0, true}, BarCase{0, 100, 100, 20, false},
                      BarCase{0, 100, 103, 21, false}, BarCase{0, 100, 500, 21, false},
                      BarCase{10, 110, 9, 0, false},  // below the lower bound: empty
                      BarCase{10, 110, 10, 0, true},
                      BarCase{0, 60000, 2500, 1, false}));  // a T speed of 250, charted x10

// The labels must be listed from the top row down, because the test walks the rows once and moves
// through the list as they match.
struct LabelCase {
  double lower;
  double upper;
  std::vector<std::pair<int, const char*>> labels;  // row, text
};

class LabelTest : public ChartFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTest, LabelsAtTheirRowsAndTheAxis) {
  const LabelCase& c = GetParam();
  ChartRequest request;
  request.title = Cp("vitesse");
  request.lower = c.lower;
  request.upper = c.upper;
  request.sample_shown = true;
  DrawChartFrame(t.app, request);
  std::size_t next = 0;
  for (int row = 4; row <= 24; ++row) {
    if (next < c.labels.size() && c.labels[next].first == row) {
      EXPECT_EQ(t.TextAt(row, 1, 7), c.labels[next].second) << "row " << row;
      EXPECT_TRUE(testing::AttrsAre(t.screen(), row, 1, 7, 0x0F)) << "row " << row;
      ++next;
    } else {
      EXPECT_EQ(t.TextAt(row, 1, 7), "       ") << "row " << row;
    }
    EXPECT_EQ(t.TextAt(row, 8, 1), "│");
    EXPECT_EQ(t.AttrAt(row, 8), 0x0F);
  }
  // Catches a listed label whose row was never reached, for instance one out of order, which the
  // loop alone would not report as such.
  EXPECT_EQ(next, c.labels.size());
}

// The label spacing follows how the range divides: 60000 gives five steps of 12000, four rows
// apart; 12 gives four steps of 3, five rows apart; 6 gives two steps, ten rows apart. The range
// of 7 keeps only its two bounds.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LabelTest,
    ::testing::Values(
        LabelCase{0,
                  60000,
                  {{4, " 60000_"},
                   {8, " 48000_"},
                   {12, " 36000_"},
                   {16, " 24000_"},
                   {20, " 12000_"},
                   {24, "     0_"}}},
        LabelCase{
            0,
            12,
            {{4, "    12_"}, {9, "     9_"}, {14, "     6_"}, {19, "     3_"}, {24, "     0_"}}},
        LabelCase{0, 6, {{4, "     6_"}, {14, "     3_"}, {24, "     0_"}}},
        LabelCase{0, 7, {{4, "     7_"}, {24, "     0_"}}},
        LabelCase{150, 99999, {{4, " 99999_"}, {24, "   150_"}}}));  // odd range: 2 labels

TEST_F(ChartFixture, FrameHeaderTitleAndLegends) {
  ChartRequest request;
  request.series_letter = 'A';
  request.title = Cp("efficacité pondérée");
  request.lower = 0;
  request.upper = 300;

  request.sample_shown = true;
  DrawChartFrame(t.app, request);
  EXPECT_EQ(t.TextAt(1, 1, 10), "  série A ");
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 2, 9, t.Attr(Colour::kMessage)));
  EXPECT_EQ(t.TextAt(2, 1, 24), "  efficacité pondérée / ");
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 2, 3, 21, 0x0F));
  EXPECT_EQ(t.TextAt(1, 11, 16), "  ▒ ECHANTILLON ");
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 13, 13, t.Attr(Colour::kText)));

  // With a chosen individual: his name, then the sample two blanks after it.
  request.individual_name = Cp("DUPONT Jérôme");
  DrawChartFrame(t.app, request);
  // The name legend takes columns 13 to 27, so after two blanks the sample legend starts at column
  // 30.
  EXPECT_EQ(t.TextAt(1, 13, 30), "█ DUPONT Jérôme  ▒ ECHANTILLON");
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 13, 15, t.Attr(Colour::kEmphasis)));
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 30, 13, t.Attr(Colour::kText)));

  // A chosen individual and an empty sample: his name alone.
  request.sample_shown = false;
  DrawChartFrame(t.app, request);
  // The frame is redrawn over the previous one, so the 40 cells also prove that the old sample
  // legend, which ended at column 42, is gone.
  EXPECT_EQ(t.TextAt(1, 13, 40), "█ DUPONT Jérôme                         ");
}

// Builds a chart whose list lengths are the only thing that varies. On the scale 0..20 the values
// 10 and 5 both reach row 24, so that row alone tells which positions have a bar. The individual's
// name is set even when his list is empty, while an empty sample is not shown.
ChartRequest Request(char letter, unsigned half_plans, std::size_t individual, std::size_t sample) {
  ChartRequest request;
  request.series_letter = letter;
  request.title = Cp("vitesse");
  request.lower = 0;
  request.upper = 20;
  request.half_plans_per_node = half_plans;
  request.individual_name = Cp("DURAND Luc");
  request.individual.assign(individual, 10);
  request.sample_shown = sample > 0;
  request.sample.assign(sample, 5);
  return request;
}

struct PagingCase {
  const char* what;
  char letter;
  unsigned half_plans;
  std::size_t positions;
  std::vector<const char*> ranges;
};

class PagingTest : public ChartFixture, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, PagesOf23PositionsAndTheirPlanRanges) {
  const PagingCase& c = GetParam();
  // One key per expected page: an emptied script and the count of captured screens together show
  // that the pager read exactly once per page.
  for (std::size_t i = 0; i < c.ranges.size(); ++i) t.terminal.Type(' ');
  RunChart(t.app, Request(c.letter, c.half_plans, c.positions, c.positions));
  EXPECT_TRUE(t.terminal.ScriptEmpty());
  const auto& screens = t.terminal.screens_at_read;
  ASSERT_EQ(screens.size(), c.ranges.size()) << c.what;
  for (std::size_t p = 0; p < screens.size(); ++p) {
    const std::string row2 = std::string("vitesse / ") + c.ranges[p] + " ";
    // The title starts at column 3 and its ten characters put the range at column 13. The byte
    // length serves as a cell count because this text is plain ASCII.
    EXPECT_EQ(testing::TextAt(screens[p], 2, 1, 2 + static_cast<int>(row2.size())), "  " + row2)
        << c.what << ", page " << p + 1;
    EXPECT_EQ(testing::AttrAt(screens[p], 2, 13), 0x0F);
  }
  // The last page holds the remaining positions from column 10.
  const std::size_t on_last = c.positions - 23 * (screens.size() - 1);
  const ScreenCells& last = screens.back();
  for (std::size_t k = 0; k < 23; ++k) {
    // Each position takes three columns: the individual's bar, the sample's bar and a blank.
    const int col = 10 + 3 * static_cast<int>(k);
    const bool drawn = k < on_last;
    EXPECT_EQ(testing::TextAt(last, 24, col, 3), drawn ? "█▒ " : "   ") << c.what << " " << k;
  }
  EXPECT_EQ(testing::RowText(t.screen(), 24), std::string(80, ' '))
      << "the pager cleared the screen";
}

// With two half-plans per node a position is a whole plan. With one, two positions share a plan,
// so position 23 is the first half of plan 12 and position 24, on the next page, its second half:
// both ranges name plan 12.
INSTANTIATE_TEST_SUITE_P(
    Positions, PagingTest,
    ::testing::Values(PagingCase{"T, 23 plans", 'T', 2, 23, {"plans (1..23)"}},
                      PagingCase{"T, 24 plans", 'T', 2, 24, {"plans (1..23)", "plans (24..24)"}},
                      PagingCase{"A, 23 half-plans", 'A', 1, 23, {"plans (1..12)"}},
                      PagingCase{"A, 50 half-plans",
                                 'A',
                                 1,
                                 50,
                                 {"plans (1..12)", "plans (12..23)", "plans (24..25)"}}));

// The longer list sets the extent of the chart: 8 half-plan positions give plans 1 to 4, although
// the individual has only 5.
TEST_F(ChartFixture, ShorterListLeavesItsColumnsEmpty) {
  t.terminal.Type(' ');
  RunChart(t.app, Request('A', 1, 5, 8));
  ASSERT_EQ(t.terminal.screens_at_read.size(), 1u);
  const ScreenCells& page = t.terminal.screens_at_read[0];
  for (int k = 0; k < 8; ++k) {
    const int col = 10 + 3 * k;
    EXPECT_EQ(testing::TextAt(page, 24, col, 1), k < 5 ? "█" : " ") << "position " << k + 1;
    EXPECT_EQ(testing::TextAt(page, 24, col + 1, 1), "▒") << "position " << k + 1;
    EXPECT_EQ(testing::TextAt(page, 24, col + 2, 1), " ");
  }
  // Column 34 is where a ninth position would start.
  EXPECT_EQ(testing::TextAt(page, 24, 34, 1), " ");
  EXPECT_EQ(testing::TextAt(page, 2, 13, 12), "plans (1..4)");
}

TEST_F(ChartFixture, IndividualWithoutSessionsIsNamedBesideTheSampleBars) {
  t.terminal.Type(' ');
  RunChart(t.app, Request('A', 1, 0, 3));
  ASSERT_EQ(t.terminal.screens_at_read.size(), 1u);
  const ScreenCells& page = t.terminal.screens_at_read[0];
  EXPECT_EQ(testing::TextAt(page, 1, 13, 30), "█ DURAND Luc  ▒ ECHANTILLON   ");
  EXPECT_EQ(testing::TextAt(page, 24, 10, 9), " ▒  ▒  ▒ ");
}

}  // namespace
}  // namespace taviro
