/*
 * Checks what the tables of all series share: the choice of mode, column positions, headers,
 * frames, page breaks and printed bytes. The geometry test builds a table of its own for
 * ShowSeriesTable, the mode test calls ChooseTableMode directly, and the others go through the
 * ShowTable functions. On a page the frame starts on row 4, the caption is on row 5, titles are on
 * row 7 and sessions run from row 9 to row 23 at most.
 */
#include "tables/table_engine.hpp"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/table_fixture.hpp"
#include "tables/tables.hpp"

namespace taviro::testing {
namespace {

// ---- Geometry: every mode and column count, titles and cells as drawn ----

struct GeometryCase {
  // One layout with the positions it must give. Columns count from 1 and mark where a field
  // starts, not where its centred text stands.
  TableMode mode;
  // Counts the columns of both sides together: 6 side by side means three in each half.
  int n;
  // The unrounded width: 37 / n for a single table and 74 / n side by side, so 4 columns give 9.25
  // or 18.5.
  double w;
  std::vector<int> title_columns;
  std::vector<int> cell_columns;
};

// A row as 80 UTF-8 glyphs: blanks, the frames' verticals, and marks at given columns.
std::string ExpectedRow(TableMode mode, const std::vector<std::pair<int, char>>& marks) {
  // Each glyph is a string of its own, since a frame character takes several bytes in UTF-8 and
  // byte positions would not match columns.
  std::vector<std::string> glyphs(80, " ");
  // Indexes count from 0: these are columns 2 and 40, and the right frame stands in columns 41 and
  // 79.
  glyphs[1] = glyphs[39] = "│";
  if (mode == TableMode::kSideBySide) glyphs[40] = glyphs[78] = "│";
  for (const auto& [col, mark] : marks) glyphs[static_cast<std::size_t>(col - 1)] = mark;
  std::string row;
  for (const std::string& g : glyphs) row += g;
  return row;
}

class TableGeometryTest : public TableTest, public ::testing::WithParamInterface<GeometryCase> {};

// Draws letters as titles and digits as cells, then compares rows 7 and 9 over their full 80
// columns, so a stray character anywhere on them fails as well as a misplaced one.
TEST_P(TableGeometryTest, TitlesAtRoundedMultiplesOfWCellsAtMultiplesOfRw) {
  const GeometryCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ColumnWidth(c.mode, c.n), c.w);
  // The width rounded to whole columns: 18.5 gives 19, 12.33 gives 12 and 9.25 gives 9.
  const int rw = static_cast<int>(c.w + 0.5);
  const bool side_by_side = c.mode == TableMode::kSideBySide;
  const int individual_cells = side_by_side ? c.n / 2 : c.n;

  // A table of one-letter titles and one-digit cells: title i is letter i, cell j digit j.
  static constexpr std::string_view kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  SeriesTable table;
  table.series = Series::kT;
  // Without the plan and count columns, each column drawn is a measure, so the number of titles is
  // exactly n.
  table.plan_and_count = false;
  table.measures.assign(static_cast<std::size_t>(individual_cells), MeasureFormat{"#", "#"});
  table.titles[static_cast<std::size_t>(c.mode)].assign(kLetters, kLetters + c.n);
  std::vector<double> individual;
  std::vector<double> sample;
  // Values run from 1 to n across both sides. With six columns side by side, 1 to 3 go to the
  // individual and 4 to 6 to the sample.
  for (int j = 1; j <= c.n; ++j) {
    (c.mode == TableMode::kSampleOnly || j > individual_cells ? sample : individual).push_back(j);
  }
  if (c.mode != TableMode::kSampleOnly) {
    ChooseIndividual();
    table.individual_has_list = true;
    table.individual_rows = {individual};
  }
  // A count of 1 makes each mean equal to its total, so the digits appear unchanged.
  if (c.mode != TableMode::kIndividualOnly) SetSample(Series::kT, {{1, sample}});
  LeavePages(1);
  ShowSeriesTable(app, table);
  ASSERT_EQ(Pages(), 1);

  // A one-character text centred in rw columns stands (rw - 1) div 2 columns in.
  std::vector<std::pair<int, char>> titles;
  std::vector<std::pair<int, char>> cells;
  for (int i = 0; i < c.n; ++i) {
    // With rw 19 a letter stands 9 columns in, so a title field at 3 puts it in column 12.
    titles.emplace_back(c.title_columns[static_cast<std::size_t>(i)] + (rw - 1) / 2, 'a' + i);
    cells.emplace_back(c.cell_columns[static_cast<std::size_t>(i)] + (rw - 1) / 2, '1' + i);
  }
  EXPECT_EQ(RowText(Page(0), 7), ExpectedRow(c.mode, titles)) << Dump(Page(0));
  EXPECT_EQ(RowText(Page(0), 9), ExpectedRow(c.mode, cells)) << Dump(Page(0));
}

// Titles and cells drift apart as the rounding adds up. With four columns, titles start at 3 plus
// 0, 9.25, 18.5 and 27.75 rounded, which is 3, 12, 22 and 31; cells go in steps of 9, to 3, 12, 21
// and 30. The right half repeats the same offsets from column 42.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TableGeometryTest,
    ::testing::Values(
        GeometryCase{TableMode::kSampleOnly, 2, 18.5, {3, 22}, {3, 22}},
        GeometryCase{TableMode::kIndividualOnly, 2, 18.5, {3, 22}, {3, 22}},
        GeometryCase{TableMode::kSampleOnly, 3, 37.0 / 3, {3, 15, 28}, {3, 15, 27}},
        GeometryCase{TableMode::kIndividualOnly, 3, 37.0 / 3, {3, 15, 28}, {3, 15, 27}},
        GeometryCase{TableMode::kSampleOnly, 4, 9.25, {3, 12, 22, 31}, {3, 12, 21, 30}},
        GeometryCase{TableMode::kIndividualOnly, 4, 9.25, {3, 12, 22, 31}, {3, 12, 21, 30}},
        GeometryCase{TableMode::kSideBySide, 4, 18.5, {3, 22, 42, 61}, {3, 22, 42, 61}},
        GeometryCase{
            TableMode::kSideBySide, 6, 74.0 / 6, {3, 15, 28, 42, 54, 67}, {3, 15, 27, 42, 54, 66}},
        GeometryCase{TableMode::kSideBySide,
                     8,
                     9.25,
                     {3, 12, 22, 31, 42, 51, 61, 70},
                     {3, 12, 21, 30, 42, 51, 60, 69}}));

// ---- Mode choice ----

struct ModeCase {
  bool individual_has_list;
  unsigned sample_count;
  bool totals_empty;
  // No value means that there is nothing to show.
  std::optional<TableMode> mode;
};

// The sample takes part only when its count is above 0 and it has totals; the individual's list
// decides the other side. The cases cover all eight combinations of the three inputs.
TEST(TableModeTest, ChoosesFromTheIndividualsListAndTheSample) {
  const ModeCase cases[] = {
      {false, 0, true, std::nullopt},
      {false, 4, true, std::nullopt},
      // Totals of an earlier selection do not count without a sample.
      {false, 0, false, std::nullopt},
      {false, 4, false, TableMode::kSampleOnly},
      {true, 0, true, TableMode::kIndividualOnly},
      {true, 0, false, TableMode::kIndividualOnly},
      {true, 4, true, TableMode::kIndividualOnly},
      {true, 4, false, TableMode::kSideBySide},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(ChooseTableMode(c.individual_has_list, c.sample_count, c.totals_empty), c.mode)
        << c.individual_has_list << " " << c.sample_count << " " << c.totals_empty;
  }
}

class TableEngineTest : public TableTest {};

TEST_F(TableEngineTest, NothingToShowLeavesTheScreenAlone) {
  // Puts a text on the screen first, so that a table which cleared or redrew it would be noticed.
  app.ui.screen.FastWrite("avant", 10, 10, 0x0F);
  const ScreenCells before = app.ui.screen.cells();
  // Totals left from an earlier selection in every series, but no sample.
  for (Series series : kAllSeries) SetSample(series, {{2, {20, 30, 40, 50}}}, 0);
  void (*const tables[])(const ReportContext&) = {ShowTableT, ShowTableA, ShowTableB, ShowTableC,
                                                  ShowTableD, ShowTableE, ShowTableF};
  // The second pass has an individual chosen but without results, which must be as silent as
  // having none.
  for (bool with_individual : {false, true}) {
    if (with_individual) ChooseIndividual();  // no sessions, no series C block
    for (std::size_t i = 0; i < std::size(tables); ++i) {
      tables[i](app);
      EXPECT_EQ(app.ui.screen.cells(), before) << "table " << i << " " << with_individual;
    }
  }
  // No key was read, so no page waited for an answer, and nothing went to the printer.
  EXPECT_EQ(t.terminal.reads, 0);
  EXPECT_EQ(t.printer.bytes, "");
}

TEST_F(TableEngineTest, SampleOnlyHeader) {
  ChooseIndividual();  // without A sessions
  SetSample(Series::kA, {{3, {100, 250}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 1, 2, 9), " série A ");
  EXPECT_EQ(Attr(0, 1, 2), kColour9);
  EXPECT_EQ(Text(0, 5, 3, 37), "            ECHANTILLON              ");
  EXPECT_EQ(Attr(0, 5, 3), kColour9);
  EXPECT_EQ(Attr(0, 5, 39), kColour9);
  EXPECT_EQ(Text(0, 5, 42, 37), std::string(37, ' '));
  // Titles centred in 9 at 3, 12, 22 and 31, emphasised.
  EXPECT_EQ(Text(0, 7, 3, 37), "  plan    vitesse    score   nombre  ");
  EXPECT_EQ(Attr(0, 7, 5), kColour2);
  EXPECT_EQ(Attr(0, 9, 5), kColour1);
  EXPECT_EQ(Text(0, 4, 41, 1), " ");  // no right frame
}

TEST_F(TableEngineTest, IndividualOnlyHeaderCentresTheName) {
  ChooseIndividual().results_a = {{45, 80}};
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  // The name has 11 letters in a field of 37, which leaves 13 blanks on each side.
  EXPECT_EQ(Text(0, 5, 3, 37), std::string(13, ' ') + "DUPONT Jean" + std::string(13, ' '));
  EXPECT_EQ(Attr(0, 5, 3), kColour9);
  EXPECT_EQ(Text(0, 5, 42, 37), std::string(37, ' '));
  EXPECT_EQ(Text(0, 4, 41, 39), std::string(39, ' '));
}

TEST_F(TableEngineTest, SideBySideHeaderHasBothCaptions) {
  ChooseIndividual().results_a = {{45, 80}};
  SetSample(Series::kA, {{3, {100, 250}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 5, 3, 37), std::string(13, ' ') + "DUPONT Jean" + std::string(13, ' '));
  EXPECT_EQ(Text(0, 5, 42, 37), "            ECHANTILLON              ");
  EXPECT_EQ(Attr(0, 5, 42), kColour9);
}

TEST_F(TableEngineTest, FramesUseTheRawAttributeAndTheMenuFrame) {
  ChooseIndividual().results_a = {{45, 80}, {52, 100}};
  // The sample has one total against two sessions of the individual. The longer side sets the
  // height of both frames.
  SetSample(Series::kA, {{3, {100, 250}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  // Two rows: frames from row 4 to row 11.
  EXPECT_EQ(Text(0, 4, 2, 1), "┌");
  EXPECT_EQ(Text(0, 4, 3, 37), testing::RepeatUtf8("─", 37));
  EXPECT_EQ(Text(0, 4, 40, 2), "┐┌");
  EXPECT_EQ(Text(0, 4, 79, 1), "┐");
  EXPECT_EQ(Text(0, 7, 2, 1), "│");
  EXPECT_EQ(Text(0, 7, 40, 2), "││");
  EXPECT_EQ(Text(0, 11, 2, 1), "└");
  EXPECT_EQ(Text(0, 11, 40, 2), "┘└");
  EXPECT_EQ(Text(0, 11, 79, 1), "┘");
  EXPECT_EQ(RowText(Page(0), 12), std::string(80, ' '));
  // Takes corners, horizontals and verticals from both frames, so that a part drawn with another
  // attribute is found.
  for (auto [row, col] : {std::pair{4, 2},
                          {4, 20},
                          {4, 40},
                          {8, 2},
                          {8, 40},
                          {11, 2},
                          {4, 41},
                          {8, 41},
                          {8, 79},
                          {11, 79}}) {
    EXPECT_EQ(Attr(0, row, col), kFrameAttr) << row << "," << col;
  }
}

// The largest single page: sessions fill rows 9 to 23 and the frame closes on row 24. The
// fifteenth session is the first of plan 8.
TEST_F(TableEngineTest, FifteenRowsMakeOnePage) {
  SetSample(Series::kA, std::vector<SessionTotal>(15, {1, {10, 20}}));
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 23, 3, 9), "   8.1   ");
  EXPECT_EQ(Text(0, 24, 2, 1), "└");
  EXPECT_EQ(Text(0, 24, 40, 1), "┘");
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

// One session more than a page holds. The first page must stay full and the second must repeat the
// whole header.
TEST_F(TableEngineTest, SixteenRowsMakeASecondPage) {
  SetSample(Series::kA, std::vector<SessionTotal>(16, {1, {10, 20}}));
  LeavePages(2);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Text(0, 9, 3, 9), "   1.1   ");
  EXPECT_EQ(Text(0, 10, 3, 9), "   1.2   ");
  EXPECT_EQ(Text(0, 11, 3, 9), "   2.1   ");
  EXPECT_EQ(Text(0, 23, 3, 9), "   8.1   ");
  EXPECT_EQ(Text(0, 24, 2, 1), "└");

  // The header again, one row with the plan carried on, frames down to row 10.
  EXPECT_EQ(Text(1, 1, 2, 9), " série A ");
  EXPECT_EQ(Text(1, 5, 3, 37), "            ECHANTILLON              ");
  EXPECT_EQ(Text(1, 7, 3, 37), "  plan    vitesse    score   nombre  ");
  // Numbering continues from the first page, so session 16 is 8.2. Four cells of 9 columns make
  // 36, which is why the 37th is not read.
  EXPECT_EQ(Text(1, 9, 3, 36), "   8.2     10.0       20        1   ");
  EXPECT_EQ(Text(1, 10, 2, 1), "└");
  EXPECT_EQ(Text(1, 10, 40, 1), "┘");
  EXPECT_EQ(RowText(Page(1), 11), std::string(80, ' '));
  // The pager cleared the last page.
  EXPECT_EQ(RowText(app.ui.screen, 9), std::string(80, ' '));
}

// The sample runs out after the first row. On row 11 its half must be blank, not filled with zeros
// or with the last total.
TEST_F(TableEngineTest, SideBySideWithMoreIndividualSessionsThanTotals) {
  ChooseIndividual().results_a = {{45, 80}, {52, 100}, {60, 90}};
  SetSample(Series::kA, {{3, {100, 250}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(Text(0, 9, 42, 36), "    33.3         83           3     ");
  EXPECT_EQ(Text(0, 11, 3, 36), "     2.1         60          90     ");
  EXPECT_EQ(Text(0, 11, 42, 37), std::string(37, ' '));
}

TEST_F(TableEngineTest, SideBySideWithFewerIndividualSessionsThanTotals) {
  ChooseIndividual().results_a = {{45, 80}};
  SetSample(Series::kA, {{3, {100, 250}}, {2, {40, 150}}, {1, {30, 70}}});
  LeavePages(1);
  ShowTableA(app);
  ASSERT_EQ(Pages(), 1);
  // The plan is written even where the individual has no session, because the sample's row on the
  // right needs it. The other 25 columns stay blank.
  EXPECT_EQ(Text(0, 11, 3, 37), "     2.1    " + std::string(25, ' '));
  EXPECT_EQ(Text(0, 11, 42, 36), "    30.0         70           1     ");
}

TEST_F(TableEngineTest, PrintedTablePageCarriesTheFrameBytes) {
  SetSample(Series::kF, {{4, {37}}});
  // Enter has the page printed and Esc then leaves it.
  t.terminal.Type({key::kEnter, key::kEsc});
  ShowTableF(app);

  const std::string& bytes = t.printer.bytes;
  // A printed page is 4 bytes, then 25 rows of 82 bytes, which are 80 characters with a carriage
  // return and a line feed, then 4 more bytes.
  ASSERT_EQ(bytes.size(), 4U + 25 * 82 + 4);
  // Rows count from 1: row 9 starts at byte 4 + 8 * 82 = 660.
  auto printed_row = [&](int row) { return bytes.substr(4 + (row - 1) * 82, 82); };
  // The printer gets code page 850, one byte for each frame character, where the page texts
  // elsewhere are compared as UTF-8. The mean 37 / 4 = 9.25 prints as 9.3.
  EXPECT_EQ(printed_row(9),
            " \xB3     1.1         9.3          4      \xB3" + std::string(40, ' ') + "\r\n");
  EXPECT_EQ(printed_row(4),
            " \xDA" + std::string(37, '\xC4') + "\xBF" + std::string(40, ' ') + "\r\n");
  // The " <suite> " mark is not on the printed page.
  EXPECT_EQ(printed_row(1).substr(70, 9), std::string(9, ' '));
}

}  // namespace
}  // namespace taviro::testing
