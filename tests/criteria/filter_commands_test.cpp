/*
 * Drives the commands that change and remove the filter with scripted keys and a recording clock,
 * then checks the filter, the sample and the screen. The keys have to be queued before a command
 * runs, because the command reads them as it goes. Afterwards the screens saved at each read show
 * the window while it was open, and those saved at each delay show the message on row 25. A second
 * suite reaches the same commands through the menu and checks which boxes stay open.
 */
#include "criteria/filter_commands.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "models/sample.hpp"
#include "support/student_fixture.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::MakeStudent;
using testing::TestApp;
using testing::TextAt;

// A row-25 message as TextAt reads it: UTF-8, padded to 80 columns.
std::string Padded(const char* utf8) {
  return testing::PadUtf8(utf8, 80);
}

class FilterCommandTest : public ::testing::Test {
 protected:
  // Students of 1, 4 and 5 T tests.
  void LoadStudents() {
    // With the filter at 5 only CINQ stays in the sample, while with no filter all three do; the
    // sample counts 1 and 3 below rest on this.
    t.app.data.students = {MakeStudent("UN", 1), MakeStudent("QUATRE", 4), MakeStudent("CINQ", 5)};
  }
  // at() throws when the command made fewer reads than the test expects, so the test fails instead
  // of reading past the end.
  const ScreenCells& AtRead(std::size_t i) const { return t.terminal.screens_at_read.at(i); }
  // Row 25 at each delay of the command.
  std::vector<std::string> StatusLines() const {
    std::vector<std::string> lines;
    for (const auto& d : t.clock.delays) {
      // The pause length is checked here, so comparing the returned list with one line proves the
      // text, the duration and that there was a single pause. EXPECT is needed because ASSERT does
      // not compile in a function that returns a value.
      EXPECT_EQ(d.ms, 1000);
      lines.push_back(TextAt(d.screen, 25, 1, 80));
    }
    return lines;
  }

  TestApp t;
};

TEST_F(FilterCommandTest, FirstChangeShowsNoFilterAndStartsAtTwo) {
  t.terminal.Type(key::kEsc);
  ChangeFilter(t.app);

  // Screen 0 was saved when the reader asked for its first key, so the window is drawn in full and
  // Esc has not yet acted.
  const ScreenCells& s = AtRead(0);
  // The box covers columns 55 to 78, which is 78 - 55 + 1 = 24 cells, the width checked for blanks
  // once the window is closed.
  EXPECT_EQ(TextAt(s, 11, 55, 1), "┌");
  EXPECT_EQ(TextAt(s, 14, 78, 1), "┘");
  EXPECT_EQ(testing::AttrAt(s, 11, 55), t.Attr(Colour::kFrame));
  EXPECT_EQ(TextAt(s, 11, 63, 7), " 2..13 ");
  EXPECT_EQ(testing::AttrAt(s, 11, 63), t.Attr(Colour::kTitle));
  EXPECT_EQ(TextAt(s, 12, 57, 14), "Pas de filtre.");
  EXPECT_EQ(testing::AttrAt(s, 12, 57), t.Attr(Colour::kEmphasis));
  // The label takes 18 cells from column 57, so the input field begins at 57 + 18 = 75.
  EXPECT_EQ(TextAt(s, 13, 57, 18), "Nouvelle valeur : ");
  EXPECT_EQ(testing::AttrAt(s, 13, 57), t.Attr(Colour::kText));
  EXPECT_EQ(TextAt(s, 13, 75, 2), "2 ");
  // Column 76 is the blank after the digit: the whole two-cell field is emphasised, not just the
  // text in it.
  EXPECT_EQ(testing::AttrAt(s, 13, 76), t.Attr(Colour::kEmphasis));

  // Esc: still no filter, and row 25 says so for one second.
  EXPECT_EQ(t.app.selection.filter, kNoFilter);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{Padded(" Pas de filtre.")});
  // This reads the live screen, not a saved one: the message has been wiped by the time the
  // command returns.
  EXPECT_EQ(t.TextAt(25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 25, 1, 80, t.Attr(Colour::kText)));
  // The window is gone: the main window's interior shows again.
  EXPECT_EQ(t.TextAt(12, 55, 24), std::string(24, ' '));
  EXPECT_EQ(t.app.ui.windows.ShownCount(), 1u);
}

TEST_F(FilterCommandTest, EnterTakesTheStartValue) {
  t.terminal.Type(key::kEnter);
  ChangeFilter(t.app);
  EXPECT_EQ(t.app.selection.filter, 2);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{Padded(" Filtre = 2.")});
}

TEST_F(FilterCommandTest, NewFilterRebuildsTheSampleWhenTheSwitchIsOn) {
  LoadStudents();
  t.app.selection.sample_switch = true;
  BuildSample(t.app.selection, t.app.data);
  // All three students are in before the change, so the count of 1 afterwards can only come from a
  // rebuild.
  ASSERT_EQ(t.app.selection.sample_count, 3u);

  // The typed digit replaces the start value 2 instead of extending it to 25, and the filter ends
  // up as 5.
  t.terminal.Type({'5', key::kEnter});
  ChangeFilter(t.app);
  EXPECT_EQ(t.app.selection.filter, 5);
  EXPECT_EQ(t.app.selection.sample_count, 1u);
  EXPECT_EQ(t.app.selection.Totals(Series::kT).size(), 5u);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{Padded(" Filtre = 5.")});
}

TEST_F(FilterCommandTest, NewFilterLeavesTheSampleAloneWhenTheSwitchIsOff) {
  LoadStudents();
  // 13 is the top of the accepted range, so this also covers the upper bound.
  t.terminal.Type({'1', '3', key::kEnter});
  ChangeFilter(t.app);
  EXPECT_EQ(t.app.selection.filter, 13);
  // Three students are loaded, yet the count stays 0 and the totals stay empty, because no build
  // has run.
  EXPECT_EQ(t.app.selection.sample_count, 0u);
  for (const Series series : kAllSeries) EXPECT_TRUE(t.app.selection.Totals(series).empty());
}

TEST_F(FilterCommandTest, CurrentFilterIsShownAndEscKeepsIt) {
  LoadStudents();
  t.app.selection.sample_switch = true;
  t.app.selection.filter = 5;
  // Three students can never give a count of 7, so a rebuild would be bound to overwrite it.
  t.app.selection.sample_count = 7;  // not rebuilt after Esc
  t.terminal.Type(key::kEsc);
  ChangeFilter(t.app);

  const ScreenCells& s = AtRead(0);
  EXPECT_EQ(TextAt(s, 12, 57, 18), "Valeur actuelle : ");
  EXPECT_EQ(testing::AttrAt(s, 12, 57), t.Attr(Colour::kText));
  EXPECT_EQ(TextAt(s, 12, 75, 1), "5");
  EXPECT_EQ(testing::AttrAt(s, 12, 75), t.Attr(Colour::kEmphasis));
  EXPECT_EQ(TextAt(s, 13, 75, 2), "5 ");
  EXPECT_EQ(t.app.selection.filter, 5);
  EXPECT_EQ(t.app.selection.sample_count, 7u);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{Padded(" Filtre = 5.")});
}

TEST_F(FilterCommandTest, OutOfRangeValueIsRefusedAndEditedAgain) {
  // 14 is over the limit of 13, so the first Enter beeps and leaves the text in the field.
  // Backspace cuts it to "1", the 2 makes it "12", and the second Enter is accepted.
  t.terminal.Type({'1', '4', key::kEnter, key::kBackspace, '2', key::kEnter});
  ChangeFilter(t.app);
  EXPECT_EQ(t.terminal.beeps, 1);
  EXPECT_EQ(t.app.selection.filter, 12);
}

TEST_F(FilterCommandTest, RemoveFilterKeepsTheSampleUntilTheNextBuild) {
  LoadStudents();
  t.app.selection.filter = 5;
  t.app.selection.sample_switch = true;
  BuildSample(t.app.selection, t.app.data);
  ASSERT_EQ(t.app.selection.sample_count, 1u);

  RemoveFilter(t.app);
  EXPECT_EQ(t.app.selection.filter, kNoFilter);
  // The switch is on, yet the count stays at 1; a rebuild without a filter would have brought back
  // all three students.
  EXPECT_EQ(t.app.selection.sample_count, 1u);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{Padded(" Filtre enlevé.")});
  EXPECT_EQ(t.TextAt(25, 1, 80), std::string(80, ' '));
}

// Both commands are reached through Options > Filtre and leave Options open, with
// Filtre current, for the next menu choice.
struct MenuCase {
  KeyCode letter;
  int code;
  void (*command)(const CriteriaContext&);
};

class FilterMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(FilterMenuTest, ClosesOnlyTheFiltreSubmenu) {
  TestApp t;
  t.app.ui.frame = kMenuFrame;
  t.terminal.Type({'o', 'f', GetParam().letter});
  const MenuResult choice = t.app.menus.main.Choose(t.app.ui);
  ASSERT_EQ(choice.code, GetParam().code);
  // The starting depth is pinned first, so that the 2 found afterwards means the command closed
  // exactly one level.
  ASSERT_EQ(t.app.menus.main.OpenDepth(), 3);
  t.terminal.Type(key::kEsc);  // for ChangeFilter's reader
  GetParam().command(t.app);
  EXPECT_EQ(t.app.menus.main.OpenDepth(), 2);
  EXPECT_EQ(t.app.menus.main.CurrentPosition(), 1);
  // The Filtre submenu's box is off the screen.
  EXPECT_EQ(t.TextAt(6, 56, 11), std::string(11, ' '));
}

INSTANTIATE_TEST_SUITE_P(Commands, FilterMenuTest,
                         ::testing::Values(MenuCase{'e', 5, RemoveFilter},
                                           MenuCase{'c', 6, ChangeFilter}));

}  // namespace
}  // namespace taviro
