/*
 * Checks the start-up banner and the state in which the main window begins. The banner is gone
 * through as the test clock recorded it, since the clock keeps the screen along with each delay
 * asked for. The second test calls nothing itself: building the TestApp draws the window and sets
 * the values it reads.
 */
#include "shell/start_up.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;

TEST(StartUpScreenTest, ShowsTheBannerForOneSecond) {
  TestApp t(false);
  ShowStartUpScreen(t.app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const ScreenCells& shown = t.clock.delays[0].screen;
  for (int row = 9; row <= 13; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // Rows and columns count from 1 on the screen and from 0 in the array.
      const Cell& cell = shown[row - 1][col - 1];
      if (col < 24 || col > 55) {
        EXPECT_EQ(cell.ch, ' ') << row << "," << col;
      } else {
        // 219 is the full block in code page 850, the character that TextAt gives back as "█"
        // below.
        EXPECT_TRUE(cell.ch == ' ' || cell.ch == 219) << row << "," << col;
        EXPECT_EQ(cell.attr, 0x0F);
      }
    }
  }
  EXPECT_EQ(testing::TextAt(shown, 9, 24, 2), "██");
  EXPECT_EQ(testing::TextAt(shown, 15, 26, 28), "Impression et graphiques des");
  EXPECT_EQ(testing::TextAt(shown, 16, 26, 28), "résultats  des utilisateurs.");
  EXPECT_EQ(testing::AttrAt(shown, 16, 26), 0x0B);
}

TEST(StartUpStateTest, DrawsTheMainWindowAndSetsTheStartValues) {
  TestApp t;
  const App& app = t.app;
  EXPECT_EQ(t.TextAt(2, 1, 3), "╒══");
  EXPECT_EQ(t.TextAt(24, 78, 3), "══╛");
  EXPECT_EQ(t.TextAt(12, 80, 1), "│");
  EXPECT_EQ(t.AttrAt(2, 1), t.Attr(Colour::kFrame));
  EXPECT_EQ(t.AttrAt(1, 40), t.Attr(Colour::kMenu));
  EXPECT_EQ(app.ui.screen.window(), (Rect{2, 3, 79, 23}));
  EXPECT_EQ(app.ui.screen.text_attr(), t.Attr(Colour::kText));
  EXPECT_EQ(app.selection.filter, kNoFilter);
  EXPECT_EQ(app.selection.sex, kAnySex);
  EXPECT_EQ(app.selection.year, (Range{0, 255}));  // 1900 to 2155
  EXPECT_EQ(app.selection.csp, (Range{1, 9}));
  EXPECT_EQ(app.selection.level, (Range{1, 5}));
  EXPECT_TRUE(app.printer.setup_pending);
  EXPECT_TRUE(app.printer.eject_toggle);
  // The scales are found by measure name, so the check does not depend on the numbering.
  EXPECT_EQ(app.scales[MeasureNumberOfName("T:vitesse")].upper, 60000);
  EXPECT_EQ(app.scales[MeasureNumberOfName("F:vitesse")].upper, 20);
}

}  // namespace
}  // namespace taviro
