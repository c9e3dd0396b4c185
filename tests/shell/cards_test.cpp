/*
 * Renders the sample description and the student card on a test application and compares text and
 * colours at fixed screen positions. Each test fills in the selection or the student list, then
 * ShowPage queues a key, runs the report and hands back the screen captured while the pager waited
 * for that key. The tests where there is nothing to show call the report directly, with no key
 * queued, and expect no read at all.
 */
#include "shell/cards.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "models/criteria.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;
using testing::TextAt;

// Builds the name as two fields of 15 bytes, surname first, each padded with blanks or cut.
// Conversion to CP850 comes before the resize so that an accented letter counts as one byte:
// "Lefèvre" takes 7 bytes and gets 8 blanks, where its UTF-8 form would take 8 and shift the
// padding.
Student MakeStudent(const char* surname, const char* first_name) {
  Student s;
  s.name = Cp(surname);
  s.name.resize(15, ' ');
  std::string first = Cp(first_name);
  first.resize(15, ' ');
  s.name += first;
  return s;
}

// The sample description's count stands one row below its criteria, which start at row
// 7 (four criteria: row 12); the filter, the progress title and its rows follow it.
int CountRow() {
  int described = 0;
  // A criterion with an empty label gets no row in the description, so it must not push the count
  // down.
  for (const Criterion& criterion : kCriteria) described += !criterion.description_label.empty();
  return 7 + described + 1;
}

// Runs a page report and returns the page as it stood when the pager waited.
ScreenCells ShowPage(TestApp& t, void (*report)(App&)) {
  // The key must be queued before the report runs, since the pager reads it during the call. Use a
  // fresh TestApp for each page: the check below expects exactly one captured screen, and a second
  // report on the same one would make two.
  t.terminal.Type('x');
  report(t.app);
  EXPECT_EQ(t.terminal.screens_at_read.size(), 1u);
  return t.terminal.screens_at_read.empty() ? ScreenCells{} : t.terminal.screens_at_read.back();
}

// The sample count is left at its start value; zero reads shows that the pager was not entered
// either.
TEST(SampleDescriptionTest, NothingAtAllWithoutASample) {
  TestApp t;
  const ScreenCells before = t.app.ui.screen.cells();
  SampleDescription(t.app);
  EXPECT_EQ(t.app.ui.screen.cells(), before);
  EXPECT_EQ(t.terminal.reads, 0);
}

TEST(SampleDescriptionTest, StartCriteriaOneStudentAndNoFilter) {
  TestApp t;
  t.app.selection.sample_count = 1;
  // Two session totals of one student each: they become the columns 1 and 2 of the tests row, with
  // a 1 under each.
  t.app.selection.totals[Slot(Series::kT)] = {{1, {}}, {1, {}}};
  const ScreenCells page = ShowPage(t, SampleDescription);
  EXPECT_EQ(TextAt(page, 5, 3, 20), " Echantillon étudié ");
  EXPECT_EQ(testing::AttrAt(page, 5, 3), t.Attr(Colour::kTitle));
  EXPECT_EQ(TextAt(page, 7, 4, 18), "Sexe : indifférent");
  EXPECT_EQ(testing::AttrAt(page, 7, 11), t.Attr(Colour::kEmphasis));
  EXPECT_EQ(TextAt(page, 8, 4, 35), "Année de naissance : de 1900 à 2155");
  EXPECT_EQ(TextAt(page, 9, 4, 15), "CSP  : de 1 à 9");
  EXPECT_EQ(TextAt(page, 10, 4, 26), "Niveau scolaire : de 1 à 5");
  const int row = CountRow();
  EXPECT_EQ(TextAt(page, row, 4, 28), "1 élève dans l'échantillon. ");
  EXPECT_EQ(testing::AttrAt(page, row, 4), t.Attr(Colour::kText));
  EXPECT_EQ(TextAt(page, row + 2, 4, 27), "Filtre d'avancement : aucun");
  EXPECT_EQ(TextAt(page, row + 5, 3, 29), " Avancement de l'échantillon ");
  EXPECT_EQ(TextAt(page, row + 7, 4, 25), "Tests effectués :   1   2");
  EXPECT_EQ(TextAt(page, row + 8, 4, 25), "Nombre d'élèves :   1   1");
}

TEST(SampleDescriptionTest, RangesFilterCountsAndAdvancementColumns) {
  TestApp t;
  Selection& sel = t.app.selection;
  sel.sample_count = 12;
  // Equal bounds are shown as a single value, so 75 to 75 reads "1975" and not a range. The
  // trailing blanks in the expected texts prove that no second bound follows.
  sel.year = {75, 75};
  sel.csp = {3, 7};
  sel.level = {2, 2};
  sel.filter = 5;
  sel.sex = 'F';
  // Integer division gives each count twice, from 12 for the first two sessions down to 6 for the
  // 13th and 14th, so the last column must show 6.
  for (unsigned k = 0; k < 14; ++k) sel.totals[Slot(Series::kT)].push_back({12 - k / 2, {}});
  const ScreenCells page = ShowPage(t, SampleDescription);
  EXPECT_EQ(TextAt(page, 7, 11, 12), "féminin     ");
  EXPECT_EQ(TextAt(page, 8, 25, 6), "1975  ");
  EXPECT_EQ(TextAt(page, 9, 11, 11), "de 3 à 7   ");
  EXPECT_EQ(TextAt(page, 10, 22, 3), "2  ");
  const int row = CountRow();
  EXPECT_EQ(TextAt(page, row, 4, 30), "12 élèves dans l'échantillon. ");
  EXPECT_EQ(TextAt(page, row + 2, 26, 2), "5 ");
  // Entry k at column 22 + 4 (k - 1); the 14th ends at column 76.
  EXPECT_EQ(TextAt(page, row + 7, 70, 7), " 13  14");
  EXPECT_EQ(TextAt(page, row + 8, 74, 3), "  6");
  EXPECT_EQ(testing::AttrAt(page, row + 8, 76), t.Attr(Colour::kEmphasis));
}

// The year bounds are stored minus 1900 and shown with 1900 added, once.
TEST(SampleDescriptionTest, YearsSince2000) {
  struct Case {
    Range year;
    const char* shown;
  };
  // The cases cover a range, equal bounds and the full span, where 255 + 1900 = 2155. Expected
  // texts are 14 columns wide, so "2005" is padded to match the compared width.
  for (const Case& c : {Case{{100, 110}, "de 2000 à 2010"}, Case{{105, 105}, "2005          "},
                        Case{{0, 255}, "de 1900 à 2155"}}) {
    TestApp t;
    t.app.selection.sample_count = 1;
    t.app.selection.year = c.year;
    const ScreenCells page = ShowPage(t, SampleDescription);
    EXPECT_EQ(TextAt(page, 8, 25, 14), c.shown);
  }
}

// The expected texts are compared over a fixed width, so plan_text must be padded to 4 characters
// and last_text to 6.
struct CardCase {
  std::uint8_t plan, half_plan, last_series;
  const char* plan_text;
  const char* last_text;
};

class StudentCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(StudentCardTest, ShowsEnrolmentAndProgress) {
  const CardCase& c = GetParam();
  TestApp t;
  Student s = MakeStudent("Lefèvre", "Hélène");
  s.sex = 'F';
  s.birth_year = 82;
  s.csp = 4;
  s.school_level = 3;
  s.spelling_tolerance = false;
  s.plan = c.plan;
  s.half_plan = c.half_plan;
  s.last_series = c.last_series;
  t.app.data.students.push_back(s);
  t.app.selection.chosen_individual = 0;
  const ScreenCells page = ShowPage(t, StudentCard);
  EXPECT_EQ(TextAt(page, 8, 3, 46), " Fiche d'inscription et avancement de l'élève ");
  EXPECT_EQ(TextAt(page, 10, 4, 17), "Nom    : Lefèvre ");
  EXPECT_EQ(TextAt(page, 11, 4, 17), "Prénom : Hélène  ");
  EXPECT_EQ(TextAt(page, 12, 4, 17), "Sexe   : féminin ");
  EXPECT_EQ(TextAt(page, 13, 4, 25), "Année de naissance : 1982");
  EXPECT_EQ(TextAt(page, 14, 4, 10), "Csp    : 4");
  EXPECT_EQ(TextAt(page, 15, 4, 19), "Niveau scolaire : 3");
  // The label fills columns 4 to 21 and the value starts at 22, so the two pieces join into one
  // unbroken run of the row.
  EXPECT_EQ(TextAt(page, 16, 4, 18) + TextAt(page, 16, 22, 4),
            std::string("Plan.demi-plan  : ") + c.plan_text);
  EXPECT_EQ(TextAt(page, 17, 22, 6), c.last_text);
  EXPECT_EQ(TextAt(page, 18, 4, 38), "Tolérance orthographique série E : NON");
  EXPECT_EQ(testing::AttrAt(page, 16, 22), t.Attr(Colour::kEmphasis));
  EXPECT_EQ(testing::AttrAt(page, 16, 4), t.Attr(Colour::kText));
}

// Once there is progress the card shows the stored plan plus one: plan 2 with half-plan 2 reads
// "3.2", and 12 with 1 reads "13.1". With everything at zero it stays "0" and "aucune". Plan 4
// with half-plan 1 after series 7 reads a plain "5", so a nonzero half-plan alone does not bring
// out the second figure.
INSTANTIATE_TEST_SUITE_P(Progress, StudentCardTest,
                         ::testing::Values(CardCase{0, 0, 0, "0   ", "aucune"},
                                           CardCase{2, 2, 3, "3.2 ", "E     "},
                                           CardCase{4, 1, 7, "5   ", "T     "},
                                           CardCase{12, 1, 6, "13.1", "F     "}));

// No key is queued, so the card has to return without waiting for one.
TEST(StudentCardTest, NothingWithoutAChosenIndividual) {
  TestApp t;
  StudentCard(t.app);
  EXPECT_EQ(t.terminal.reads, 0);
}

}  // namespace
}  // namespace taviro
