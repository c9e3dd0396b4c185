/*
 * Checks the charts of a student beside a sample at three levels: the ChartRequest built from the
 * app's state, the screens drawn, and the bytes printed in an automatic run. Tests put a student
 * and session totals into the app's selection, or let BuildSample compute the totals, then call
 * the charting functions. Interactive charts wait for a key on each page, so keys are queued
 * before the call and the pages are read back from the screens recorded at each key read.
 */
#include "histograms/series_charts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "histograms/chart_engine.hpp"
#include "histograms/measures.hpp"
#include "models/sample.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "support/student_fixture.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;

// Converts before padding, so that 15 counts code page bytes: "Léa" is 4 bytes in UTF-8 but 3 once
// converted, and gets 12 spaces. A longer part is cut at 15, so the first name starts at offset 15
// whatever the surname.
std::string Name(const std::string& surname, const std::string& first) {
  std::string name = Cp(surname);
  name.resize(15, ' ');
  std::string first_name = Cp(first);
  first_name.resize(15, ' ');
  return name + first_name;
}

// A student with one session in every series, each field distinct.
Student EveryField() {
  Student s = testing::EveryField();
  s.name = Name("DUPONT", "Jean");
  return s;
}

struct ChartsFixture : ::testing::Test {
  ChartsFixture() { t.app.ui.windows.EraseTop(t.app.ui.screen); }

  // The selection holds an index into the students, so the push must come before the size is read.
  void Choose(Student student) {
    t.app.data.students.push_back(std::move(student));
    t.app.selection.chosen_individual = t.app.data.students.size() - 1;
  }
  // Each SessionTotal is a count of students and their sums by field; the charted mean is sum /
  // count. The totals are shown only if sample_count is set as well.
  void SetTotals(Series series, std::vector<SessionTotal> totals) {
    t.app.selection.totals[Slot(series)] = std::move(totals);
  }
  // One screen per key read, taken while the chart waits, so a chart that never waits leaves no
  // page here.
  const std::vector<ScreenCells>& Pages() const { return t.terminal.screens_at_read; }

  TestApp t;
};

struct MeasureCase {
  const char* name;
  char letter;
  const char* title;
  // The title's length in characters plus 6 in each case below: "vitesse" has 7 and gives 13,
  // "efficacité pondérée" has 19 and gives 25.
  int label_column;
  double individual;
  double sample;
  unsigned half_plans;
};

TEST_F(ChartsFixture, EachMeasureTakesItsFieldSumFactorAndScale) {
  Choose(EveryField());
  t.app.selection.sample_count = 3;
  // Speed takes the first sum, 30 / 3 = 10, times ten = 100; the weighted efficiency takes the
  // fourth, 90 / 3 = 30. The sums 1 and 2 would show up as wrong values if another field were
  // read.
  SetTotals(Series::kT, {{3, {30, 1, 2, 90}}});
  SetTotals(Series::kA, {{3, {12, 150}}});
  SetTotals(Series::kB, {{3, {21}}});
  SetTotals(Series::kC, {{3, {6, 9}}});
  SetTotals(Series::kD, {{3, {300}}});
  SetTotals(Series::kE, {{3, {210, 5}}});
  SetTotals(Series::kF, {{3, {27}}});
  // Each measure gets bounds of its own, such as 4 to 1004 for measure 4, so a request that took
  // another measure's scale would fail. Numbers start at 1.
  for (int m = 1; m <= kMeasureCount; ++m) t.app.scales[m] = {double(m), 1000.0 + m};

  const MeasureCase cases[] = {
      {"T:vitesse", 'T', "vitesse", 13, 2500, 100, 2},
      {"T:eff.pond.", 'T', "efficacité pondérée", 25, 123, 30, 2},
      {"A:vitesse", 'A', "vitesse", 13, 9, 4, 1},
      {"A:score", 'A', "score", 11, 77, 50, 1},
      {"B:vitesse", 'B', "vitesse", 13, 4100, 70, 1},
      {"C:vitesse", 'C', "vitesse", 13, 8, 2, 1},
      {"C:erreurs", 'C', "erreurs", 13, 3, 3, 1},
      {"D:pourcentage", 'D', "pourcentage", 17, 210, 100, 1},
      {"E:score", 'E', "score", 11, 66, 70, 1},
      {"F:vitesse", 'F', "vitesse", 13, 14, 9, 1},
  };
  for (const MeasureCase& c : cases) {
    const int number = MeasureNumberOfName(c.name);
    // 0 means that the name matches no measure, so the test stops before asking for its chart.
    ASSERT_NE(number, 0) << c.name;
    const ChartRequest r = MakeChartRequest(t.app, number);
    EXPECT_EQ(r.series_letter, c.letter) << c.name;
    EXPECT_EQ(r.title, Cp(c.title)) << c.name;
    EXPECT_EQ(LabelColumn(r), c.label_column) << c.name;
    EXPECT_EQ(r.lower, number) << c.name;
    EXPECT_EQ(r.upper, 1000 + number) << c.name;
    EXPECT_EQ(r.individual, std::vector<double>{c.individual}) << c.name;
    EXPECT_EQ(r.sample, std::vector<double>{c.sample}) << c.name;
    EXPECT_EQ(r.half_plans_per_node, c.half_plans) << c.name;
    // The two padded 15-byte fields come out as one name with a single space between them.
    EXPECT_EQ(r.individual_name, Cp("DUPONT Jean")) << c.name;
    EXPECT_TRUE(r.sample_shown);
  }
}

// --scale=MEASURE=auto: 0 to the smallest 1, 2 or 5 times a power of ten that reaches
// the chart's highest bar, the individual's or the sample's.
TEST_F(ChartsFixture, AnAutomaticScaleReachesTheHighestBar) {
  Choose(EveryField());  // T speed 2500 (charted times ten), A score 77
  t.app.selection.sample_count = 3;
  SetTotals(Series::kT, {{3, {30, 1, 2, 90}}});
  SetTotals(Series::kA, {{3, {12, 150}}});
  t.app.scales[1] = {100, 200, true};
  t.app.scales[4] = {100, 200, true};
  // The bounds 100 and 200 set above must give way to the automatic ones. The highest bar is the
  // individual's 2500, and 2000 is too low, so the top is 5000.
  const ChartRequest speed = MakeChartRequest(t.app, 1);
  EXPECT_EQ(speed.lower, 0);
  EXPECT_EQ(speed.upper, 5000);
  // A score: the individual's 77 exceeds the sample's 150 / 3 = 50, and 50 is too low for it, so
  // 100.
  EXPECT_EQ(MakeChartRequest(t.app, 4).upper, 100);
  struct Bound {
    double highest;
    double upper;
  };
  // Zero still gives a scale of height 1, and an exact 1, 2 or 10 is its own bound. 50001 would
  // need 100000, but the bound stops at 99999, even for a bar of 250000.
  for (const Bound b : {Bound{0, 1}, Bound{1, 1}, Bound{1.5, 2}, Bound{2, 2}, Bound{2.1, 5},
                        Bound{7, 10}, Bound{10, 10}, Bound{199, 200}, Bound{4100, 5000},
                        Bound{50001, 99999}, Bound{250000, 99999}}) {
    EXPECT_EQ(AutomaticUpperBound(b.highest), b.upper) << b.highest;
  }
}

TEST_F(ChartsFixture, NothingToShowDrawsNothingAndWaitsForNoKey) {
  // Session totals without a sample count are not shown.
  SetTotals(Series::kA, {{1, {5, 5}}});
  const ScreenCells before = t.screen().cells();
  for (const Series series : kAllSeries) ChartSeries(t.app, series);
  EXPECT_EQ(t.terminal.reads, 0);
  EXPECT_TRUE(t.clock.delays.empty());
  EXPECT_TRUE(t.screen().cells() == before);
}

TEST_F(ChartsFixture, IndividualAloneGivesSpeedThenScoreWithFullBlocksOnly) {
  Student s;
  s.name = Name("MARTIN", "Léa");
  s.results_a = {{6, 50}, {12, 100}};
  Choose(s);
  // One chart a measure of series A, in the catalogue's order (speed, then score).
  std::vector<int> measures;
  for (int m = 1; m <= kMeasureCount; ++m) {
    if (MeasureOf(m).series == Series::kA) measures.push_back(m);
  }
  // One key for each expected page, queued first because ChartSeries returns only after its last
  // page.
  for (std::size_t i = 0; i < measures.size(); ++i) t.terminal.Type(' ');
  ChartSeries(t.app, Series::kA);
  ASSERT_EQ(Pages().size(), measures.size());
  std::size_t speed = 0;
  for (std::size_t i = 0; i < measures.size(); ++i) {
    const ScreenCells& page = Pages()[i];
    const std::string title = std::string(MeasureOf(measures[i]).title) + " / plans (1..1)";
    // The length is counted on the converted title, one byte a cell; the UTF-8 text is longer when
    // it has accents.
    EXPECT_EQ(testing::TextAt(page, 2, 3, static_cast<int>(Cp(title).size())), title);
    EXPECT_EQ(testing::TextAt(page, 1, 2, 9), " série A ");
    EXPECT_EQ(testing::TextAt(page, 1, 13, 12), "█ MARTIN Léa");
    EXPECT_EQ(testing::TextAt(page, 1, 25, 46), std::string(46, ' ')) << "no sample legend";
    // Two sessions, at columns 10 and 13; the cells between stay blank because there is no sample
    // to draw.
    EXPECT_EQ(testing::TextAt(page, 24, 10, 6), "█  █  ");
    if (measures[i] == MeasureNumberOfName("A:vitesse")) speed = i;
  }
  EXPECT_EQ(testing::TextAt(Pages()[0], 2, 3, 22), "vitesse / plans (1..1)");
  EXPECT_EQ(testing::TextAt(Pages()[1], 2, 3, 20), "score / plans (1..1)");
  // Speed 12 at the default 0..12 scale reaches row 5; 6 is half of it.
  EXPECT_EQ(testing::TextAt(Pages()[speed], 5, 13, 1), "█");
  // A step is 12 / 20 = 0.6, so speed 12 fills 20 cells, rows 24 to 5, and speed 6 fills 10, rows
  // 24 to 15. The blank cell just above each bar fixes its exact height.
  EXPECT_EQ(testing::TextAt(Pages()[speed], 4, 13, 1), " ");
  EXPECT_EQ(testing::TextAt(Pages()[speed], 15, 10, 1), "█");
  EXPECT_EQ(testing::TextAt(Pages()[speed], 14, 10, 1), " ");
}

TEST_F(ChartsFixture, SeriesTSpeedIsChartedTimesTen) {
  Student s;
  s.name = Name("PETIT", "Paul");
  s.results_t = {{250, 0, 0, 0}};
  Choose(s);
  t.terminal.Type({' ', ' '});
  ChartMeasure(t.app, MeasureNumberOfName("T:vitesse"));
  ChartMeasure(t.app, MeasureNumberOfName("T:eff.pond."));
  ASSERT_EQ(Pages().size(), 2u);
  // 2500 at 0..60000 (step 3000): less than a step but at least half of one.
  EXPECT_EQ(testing::TextAt(Pages()[0], 24, 10, 1), "█");
  EXPECT_EQ(testing::TextAt(Pages()[0], 23, 10, 1), " ");
  EXPECT_EQ(testing::TextAt(Pages()[1], 2, 3, 21), "efficacité pondérée /");
}

TEST_F(ChartsFixture, AutomaticRunChartsOnlyTheChosenMeasures) {
  Choose(EveryField());
  t.app.automatic_run.running = true;
  t.app.automatic.histograms[MeasureNumberOfName("A:score")] = true;
  // A separate flag from the array's entries, so setting an entry by hand does not set it.
  t.app.automatic.any_histogram = true;
  for (const Series series : kAllSeries) RunSeriesReports(t.app, series);
  EXPECT_EQ(t.terminal.reads, 0);
  const std::string& out = t.printer.bytes;
  // One printed page: the score chart of series A.
  const std::size_t page_end = out.find("\r\n\r\n\r\n");
  ASSERT_NE(page_end, std::string::npos);
  // Searching from one byte further also catches a fourth line end in a row, not just a second
  // page.
  EXPECT_EQ(out.find("\r\n\r\n\r\n", page_end + 1), std::string::npos);
  EXPECT_NE(out.find(Cp(" série A ")), std::string::npos);
  EXPECT_NE(out.find("score / plans (1..1)"), std::string::npos);
}

TEST_F(ChartsFixture, SeriesESampleCountsOnlyTheIndividualsTolerance) {
  Student tolerant;
  tolerant.name = Name("A", "Un");
  tolerant.results_e = {{80, 0}};
  Student strict;
  strict.name = Name("B", "Deux");
  strict.spelling_tolerance = false;
  strict.results_e = {{40, 0}};
  Student chosen;
  chosen.name = Name("C", "Trois");
  chosen.spelling_tolerance = false;
  chosen.results_e = {{60, 0}};
  // All three agree on csp and school_level, so neither can explain a student missing from the
  // mean.
  for (Student* s : {&tolerant, &strict, &chosen}) s->csp = s->school_level = 1;
  t.app.data.students = {tolerant, strict, chosen};
  t.app.selection.chosen_individual = 2;
  BuildSample(t.app.selection, t.app.data);
  // The tolerant student still belongs to the sample; only the series E mean leaves him out.
  ASSERT_EQ(t.app.selection.sample_count, 3u);

  t.terminal.Type(' ');
  ChartMeasure(t.app, MeasureNumberOfName("E:score"));
  ASSERT_EQ(Pages().size(), 1u);
  // Mean of 60 and 40 at 0..100 (step 5): 10 cells, rows 24 to 15.
  EXPECT_EQ(testing::TextAt(Pages()[0], 15, 11, 1), "▒");
  // With the tolerant student's 80 the mean would be 60, 12 cells instead of 10, and this cell
  // would be filled.
  EXPECT_EQ(testing::TextAt(Pages()[0], 14, 11, 1), " ");
  // The individual's own 60 is 12 cells, rows 24 to 13, in the column left of the sample's bar.
  EXPECT_EQ(testing::TextAt(Pages()[0], 13, 10, 1), "█");
  EXPECT_EQ(testing::TextAt(Pages()[0], 12, 10, 1), " ");
}

}  // namespace
}  // namespace taviro
