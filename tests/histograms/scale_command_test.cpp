#include "histograms/scale_command.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include <string>

#include "codepage/cp850.hpp"
#include "histograms/chart_engine.hpp"
#include "histograms/measures.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;

struct ScaleFixture : ::testing::Test {
  // The measure's number, and the row of its item in the measure menu.
  int Measure(const char* name) const { return MeasureNumberOfName(name); }
  int ItemRow(int measure) const { return t.app.menus.measure.ItemRow(measure); }

  // Commands make their windows with the menu frame.
  TestApp t;
};

TEST_F(ScaleFixture, RoundsBothBoundsAndShowsTheNewScale) {
  const int m = Measure("A:vitesse");
  const ScreenCells before = t.screen().cells();
  t.terminal.TypeText("0.4").Type(key::kEnter).TypeText("6.5").Type(key::kEnter);
  ScaleDialog(t.app, m);

  EXPECT_EQ(t.app.scales[m].lower, 0);
  EXPECT_EQ(t.app.scales[m].upper, 7);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const ScreenCells& shown = t.clock.delays[0].screen;
  EXPECT_EQ(testing::TextAt(shown, 25, 1, 24), " Nouvelle échelle : 0..7");
  EXPECT_EQ(testing::TextAt(shown, 25, 25, 56), std::string(56, ' '));
  EXPECT_EQ(testing::AttrAt(shown, 25, 2), t.Attr(Colour::kText));
  EXPECT_TRUE(t.screen().cells() == before) << "window and message gone";

  // The window two rows below the measure's item of the measure menu (row 12: rows 14
  // to 16), the lower bound prompt inside.
  const int top_row = ItemRow(m) + 2;
  const ScreenCells& first = t.terminal.screens_at_read.at(0);
  EXPECT_EQ(testing::TextAt(first, top_row, 30, 29), "┌" + testing::RepeatUtf8("─", 27) + "┐");
  EXPECT_EQ(testing::TextAt(first, top_row + 1, 30, 1), "│");
  EXPECT_EQ(testing::TextAt(first, top_row + 2, 58, 1), "┘");
  EXPECT_EQ(testing::AttrAt(first, top_row, 30), t.Attr(Colour::kFrame));
  EXPECT_EQ(testing::TextAt(first, top_row + 1, 32, 20), "Borne inférieure : 0");
  EXPECT_EQ(testing::AttrAt(first, top_row + 1, 32), t.Attr(Colour::kText));
  EXPECT_EQ(testing::AttrAt(first, top_row + 1, 52), t.Attr(Colour::kEmphasis));
  const ScreenCells& upper = t.terminal.screens_at_read.at(4);
  EXPECT_EQ(testing::TextAt(upper, top_row + 1, 32, 21), "Borne supérieure : 12");

  // The chart of the measure then has the two labels 7 and 0.
  t.app.ui.windows.EraseTop(t.app.ui.screen);
  DrawChartFrame(t.app, MakeChartRequest(t.app, m));
  for (int row = 4; row <= 24; ++row) {
    const std::string expected = row == 4 ? "     7_" : row == 24 ? "     0_" : "       ";
    EXPECT_EQ(t.TextAt(row, 1, 7), expected) << "row " << row;
  }
}

TEST_F(ScaleFixture, UpperBoundStartsAboveTheNewLowerBound) {
  const int m = Measure("A:score");
  t.terminal.TypeText("50").Type(key::kEnter);
  t.terminal.TypeText("50").Type(key::kEnter);  // refused with the bell
  t.terminal.Type({key::kBackspace, key::kBackspace}).TypeText("51").Type(key::kEnter);
  ScaleDialog(t.app, m);
  EXPECT_EQ(t.terminal.beeps, 1);
  EXPECT_EQ(t.app.scales[m].lower, 50);
  EXPECT_EQ(t.app.scales[m].upper, 51);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

TEST_F(ScaleFixture, RaisedLowerBoundForcesAHigherUpperBoundAndEscIsIgnored) {
  const int m = Measure("A:score");
  t.terminal.TypeText("150").Type(key::kEnter);
  t.terminal.Type(key::kEnter);  // the old upper bound 100 is refused
  t.terminal.Type(key::kEsc);    // no way out without an upper bound
  t.terminal.TypeText("151").Type(key::kEnter);
  ScaleDialog(t.app, m);
  EXPECT_EQ(t.terminal.beeps, 1);
  EXPECT_EQ(t.app.scales[m].lower, 150);
  EXPECT_EQ(t.app.scales[m].upper, 151);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(testing::TextAt(t.clock.delays[0].screen, 25, 1, 30), " Nouvelle échelle : 150..151  ");
  // The measure's window (rows 15 to 17 for item row 13): the prompt on its middle row.
  const int prompt_row = ItemRow(m) + 3;
  EXPECT_EQ(testing::TextAt(t.terminal.screens_at_read.at(0), prompt_row, 32, 22),
            "Borne inférieure : 0  ");
  EXPECT_EQ(testing::TextAt(t.terminal.screens_at_read.at(4), prompt_row, 32, 22),
            "Borne supérieure : 100");
}

TEST_F(ScaleFixture, EscAtTheLowerBoundChangesNothing) {
  const ScreenCells before = t.screen().cells();
  const int m = Measure("T:vitesse");
  t.terminal.TypeText("7").Type(key::kEsc);
  ScaleDialog(t.app, m);
  EXPECT_EQ(t.app.scales[m].lower, 0);
  EXPECT_EQ(t.app.scales[m].upper, 60000);
  EXPECT_TRUE(t.clock.delays.empty()) << "no message on row 25";
  EXPECT_TRUE(t.screen().cells() == before);
}

TEST_F(ScaleFixture, CommandEditsTheChosenMeasureAndKeepsItCurrent) {
  const ScreenCells before = t.screen().cells();
  t.terminal.Type({key::kDown, key::kDown, key::kEnter});  // the third measure
  t.terminal.TypeText("2").Type(key::kEnter).TypeText("9").Type(key::kEnter);
  t.terminal.Type(key::kEsc);
  ScaleCommand(t.app);
  EXPECT_EQ(t.app.scales[3].lower, 2);
  EXPECT_EQ(t.app.scales[3].upper, 9);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
  // Back in the menu after the dialog, its item ("Série A : vitesse", row 12) still current.
  const ScreenCells& at_esc = t.terminal.screens_at_read.back();
  const std::string label(MeasureOf(3).menu_label);
  EXPECT_EQ(testing::TextAt(at_esc, ItemRow(3), 34, static_cast<int>(Cp(label).size())), label);
  EXPECT_EQ(testing::AttrAt(at_esc, ItemRow(3), 34), t.Attr(Colour::kCurrentItem));
  EXPECT_TRUE(t.screen().cells() == before) << "the measure menu is erased";
}

}  // namespace
}  // namespace taviro
