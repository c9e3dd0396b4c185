/*
 * Shows the table of each series, T and A to F, for an individual, a sample or both, and compares
 * the pages with the exact text expected. A test stores results, calls LeavePages with the number
 * of pages it expects, shows the table and reads the kept pages. Titles stand on row 7 and
 * sessions from row 9. A sample is given as a count and totals, while the table shows means, so
 * the expected figures are totals divided by the count.
 */
#include "tables/tables.hpp"

#include <string>

#include <gtest/gtest.h>

#include "tables/table_fixture.hpp"

namespace taviro::testing {
namespace {

// Rows are read in halves, cols 3-39 and 42-78, inside the frames.
constexpr int kLeft = 3;
constexpr int kRight = 42;
constexpr int kHalf = 37;

class SeriesTableTest : public TableTest {
 protected:
  // Pages count from 0, rows and columns from 1. A table with only one side stands in the left
  // half, so Left reads a sample shown alone too.
  std::string Left(int row, std::size_t page = 0) const { return Text(page, row, kLeft, kHalf); }
  std::string Right(int row, std::size_t page = 0) const { return Text(page, row, kRight, kHalf); }
};

// The stored speed is shown times ten, 25 as 250, and the other three values as they are.
TEST_F(SeriesTableTest, TIndividualOnly) {
  ChooseIndividual().results_t = {{25, 70, 175, 160}, {10000, 0, 0, 0}};
  LeavePages(1);
  ShowTableT(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 1, 2, 9), " série T ");
  EXPECT_EQ(Left(7), "   vit     compr     eff      pond   ");
  // 250 in five positions, 70 in three, 175 and 160, each centred in 9 at 3, 12, 21, 30.
  EXPECT_EQ(Left(9), "    250      70      175      160    ");
  // A stored speed of 10000 is shown as 100000, too wide for "#####".
  EXPECT_EQ(Text(0, 10, 3, 9), "  *****  ");
}

// With a count of 2 the speed is 40 / 2 = 20, shown as 200. The last total, 321 / 2 = 160.5,
// rounds up to 161.
TEST_F(SeriesTableTest, TSampleOnly) {
  ChooseIndividual();  // without T sessions
  SetSample(Series::kT, {{2, {40, 150, 300, 321}}});
  LeavePages(1);
  ShowTableT(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 5, 3, 37), "            ECHANTILLON              ");
  EXPECT_EQ(Left(7), "   vit     compr     eff      pond   ");
  EXPECT_EQ(Left(9), "    200      75      150      161    ");
}

// Series T has no plan or count column, so both sides carry the same four titles.
TEST_F(SeriesTableTest, TSideBySide) {
  ChooseIndividual().results_t = {{25, 70, 175, 160}};
  SetSample(Series::kT, {{2, {40, 150, 300, 321}}});
  LeavePages(1);
  ShowTableT(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(7), "   vit     compr     eff      pond   ");
  EXPECT_EQ(Right(7), "   vit     compr     eff      pond   ");
  EXPECT_EQ(Left(9), "    250      70      175      160    ");
  EXPECT_EQ(Right(9), "    200      75      150      161    ");
}

// Sessions are numbered two to a plan: the first is 1.1 and the second 1.2.
TEST_F(SeriesTableTest, AIndividualOnly) {
  ChooseIndividual().results_a = {{45, 80}, {52, 100}};
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(7), "    plan      vitesse       score    ");
  EXPECT_EQ(Left(9), "     1.1         45          80      ");
  EXPECT_EQ(Left(10), "     1.2         52         100      ");
}

// The speed keeps one decimal, 100 / 3 as 33.3, and the score none, 250 / 3 as 83. The last column
// is the count itself.
TEST_F(SeriesTableTest, ASampleMeans) {
  SetSample(Series::kA, {{3, {100, 250}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(9), "   1.1     33.3       83        3    ");
}

TEST_F(SeriesTableTest, AOverflowOnBothSides) {
  ChooseIndividual().results_a = {{100, 80}};
  // A mean speed of 99.99 rounds to 100.0, which "##.#" cannot hold.
  SetSample(Series::kA, {{2, {199.98, 160}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  // The sample's side has no plan column; the plan on the left serves both, which leaves room for
  // the count.
  EXPECT_EQ(Right(7), "  vitesse      score       nombre    ");
  // The individual's speed has two positions, so 100 becomes stars while the score beside it still
  // shows.
  EXPECT_EQ(Left(9), "     1.1         **          80      ");
  EXPECT_EQ(Right(9), "    **.*         80           2      ");
}

// The sample's mean is 50 / 4 = 12.5 and shows as 125: it is multiplied by ten before it is
// rounded, or the 5 would be lost.
TEST_F(SeriesTableTest, BSpeedsTimesTen) {
  ChooseIndividual().results_b = {{12}};
  LeavePages(1);
  ShowTableB(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(9), "        1.1                 120      ");

  // Runs the table again without the individual. Pages from the first run are still kept, so the
  // count reaches 2 and the new page has index 1.
  app.selection.chosen_individual.reset();
  SetSample(Series::kB, {{4, {50}}});
  LeavePages(1);
  ShowTableB(app);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Text(1, 7, 3, 37), "    plan      vitesse       nombre   ");
  EXPECT_EQ(Text(1, 9, 3, 37), "     1.1         125          4      ");
}

TEST_F(SeriesTableTest, BSideBySideTitles) {
  ChooseIndividual().results_b = {{12}};
  SetSample(Series::kB, {{4, {50}}});
  LeavePages(1);
  ShowTableB(app);
  ASSERT_EQ(Pages(), 1);
  // "plan" and "vitesse" at 3 and 22, "vitesse" and " nombre" at 42 and 61.
  EXPECT_EQ(Left(7), "       plan              vitesse     ");
  EXPECT_EQ(Right(7), "      vitesse             nombre     ");
}

TEST_F(SeriesTableTest, CSideBySide) {
  Student& student = ChooseIndividual();
  // The block must exist before its first_result can be set through the arrow.
  student.results_c = SeriesCBlock{};
  student.results_c->first_result = {{20, 12}};
  SetSample(Series::kC, {{3, {20, 300}}});
  LeavePages(2);  // the table, then the error category page
  ShowTableC(app);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Text(0, 1, 2, 9), " série C ");
  EXPECT_EQ(Left(7), "    plan      vitesse      erreurs   ");
  EXPECT_EQ(Right(7), "  vitesse      erreurs     nombre    ");
  // An individual's 12 errors fit in two positions. The sample's 300 / 3 = 100.0 does not fit
  // "##.#", while 20 / 3 shows as 6.7.
  EXPECT_EQ(Left(9), "     1.1         20          12      ");
  EXPECT_EQ(Right(9), "     6.7        **.*          3      ");
}

// Errors have two positions for an individual, so 100 gives stars. The error category page still
// follows, hence two pages.
TEST_F(SeriesTableTest, CErrorsOverflowForTheIndividual) {
  Student& student = ChooseIndividual();
  student.results_c = SeriesCBlock{};
  student.results_c->first_result = {{20, 100}};
  LeavePages(2);
  ShowTableC(app);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Left(9), "     1.1         20          **      ");
}

// The category page is about an individual, so a sample alone ends after the table. The means are
// 12 / 2 = 6.0 and 3 / 2 = 1.5, then 10 / 3 = 3.3 and 2 / 3 = 0.7.
TEST_F(SeriesTableTest, CSampleWithoutIndividualHasNoSecondPage) {
  SetSample(Series::kC, {{2, {12, 3}}, {3, {10, 2}}});
  LeavePages(1);
  ShowTableC(app);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Left(9), "   1.1      6.0      1.5        2    ");
  // A mean below 10 keeps one leading blank; below 1 its "0".
  EXPECT_EQ(Left(10), "   1.2      3.3      0.7        3    ");
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

// The mean 171 / 2 = 85.5 rounds up to 86.
TEST_F(SeriesTableTest, DRoundsTheMeanPercentage) {
  ChooseIndividual().results_d = {{85}};
  SetSample(Series::kD, {{2, {171}}});
  LeavePages(1);
  ShowTableD(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(7), "       plan            pourcentage   ");
  EXPECT_EQ(Right(7), "    pourcentage           nombre     ");
  EXPECT_EQ(Left(9), "        1.1                 85       ");
  EXPECT_EQ(Right(9), "         86                  2       ");
}

// The tolerance lines depend on the chosen individual, even when the table itself shows only the
// sample. Its means are 150 / 2 = 75 and 121 / 2 = 60.5, rounded to 61.
TEST_F(SeriesTableTest, EToleranceLinesWithoutESessions) {
  ChooseIndividual().spelling_tolerance = false;
  SetSample(Series::kE, {{2, {150, 121}}});
  LeavePages(1);
  ShowTableE(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 1, 16, 16), "Pas de tolérance");
  EXPECT_EQ(Attr(0, 1, 16), kColour1);
  EXPECT_EQ(Text(0, 2, 17, 14), "orthographique");
  EXPECT_EQ(Text(0, 5, 3, 37), "            ECHANTILLON              ");
  EXPECT_EQ(Left(7), "  plan     score   % auteur  nombre  ");
  EXPECT_EQ(Left(9), "   1.1       75       61        2    ");
}

TEST_F(SeriesTableTest, EMeansBesideTheIndividual) {
  Student& student = ChooseIndividual();
  student.spelling_tolerance = true;
  student.results_e = {{50, 60}};
  SetSample(Series::kE, {{2, {150, 121}}});
  LeavePages(1);
  ShowTableE(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 1, 16, 24), "Tolérance orthographique");
  // With tolerance the text fits on row 1, so row 2 must stay blank; without it the text takes
  // both rows.
  EXPECT_EQ(RowText(Page(0), 2), std::string(80, ' '));
  EXPECT_EQ(Left(7), "    plan       score      % auteur   ");
  EXPECT_EQ(Right(7), "   score     % auteur      nombre    ");
  EXPECT_EQ(Left(9), "     1.1         50          60      ");
  EXPECT_EQ(Right(9), "     75          61           2      ");
}

TEST_F(SeriesTableTest, EWithoutIndividualHasNoToleranceLines) {
  SetSample(Series::kE, {{2, {150, 121}}});
  LeavePages(1);
  ShowTableE(app);
  ASSERT_EQ(Pages(), 1);
  // The 60 blanks cover columns 11 to 70, where the tolerance text would stand; the mark fills 71
  // to 79.
  EXPECT_EQ(Text(0, 1, 11, 70), std::string(60, ' ') + " <suite> " + " ");
  EXPECT_EQ(RowText(Page(0), 2), std::string(80, ' '));
  EXPECT_EQ(Left(9), "   1.1       75       61        2    ");
}

TEST_F(SeriesTableTest, EToleranceLinesOnEveryPage) {
  ChooseIndividual().spelling_tolerance = false;
  // Sixteen sessions are one more than a page holds, which forces a second page.
  SetSample(Series::kE, std::vector<SessionTotal>(16, {2, {150, 121}}));
  LeavePages(2);
  ShowTableE(app);
  ASSERT_EQ(Pages(), 2);
  for (std::size_t page : {0U, 1U}) {
    EXPECT_EQ(Text(page, 1, 16, 16), "Pas de tolérance") << page;
    EXPECT_EQ(Text(page, 2, 17, 14), "orthographique") << page;
  }
}

// Unlike T and B, this speed is not multiplied by ten: 9 stays 9, and 37 / 4 = 9.25 rounds to 9.3.
TEST_F(SeriesTableTest, FSpeedAndMean) {
  ChooseIndividual().results_f = {{9}};
  SetSample(Series::kF, {{4, {37}}});
  LeavePages(1);
  ShowTableF(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Left(7), "       plan              vitesse     ");
  EXPECT_EQ(Right(7), "      vitesse             nombre     ");
  EXPECT_EQ(Left(9), "        1.1                 9        ");
  EXPECT_EQ(Right(9), "        9.3                  4       ");
}

}  // namespace
}  // namespace taviro::testing
