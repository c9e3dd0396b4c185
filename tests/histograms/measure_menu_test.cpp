#include "histograms/measure_menu.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace taviro {
namespace {

// What a window beside the measure menu keeps inside: the main window's interior.
constexpr int kTop = 3;
constexpr int kBottom = 23;

void ExpectEveryDialogFits(const Menu& menu, int measures) {
  const Rect box = menu.LevelBox(0);
  EXPECT_GE(box.top, kTop - 1) << measures << " measures";
  EXPECT_LE(box.bottom, kBottom) << measures << " measures";
  for (int m = 1; m <= measures; ++m) {
    const Rect dialog = ScaleDialogRect(menu, m);
    EXPECT_EQ(dialog.Height(), 3);
    EXPECT_GE(dialog.top, kTop) << "measure " << m << " of " << measures;
    EXPECT_LE(dialog.bottom, kBottom) << "measure " << m << " of " << measures;
    // The chosen item stays in sight beside its dialog.
    const int row = menu.ItemRow(m);
    EXPECT_TRUE(row < dialog.top || row > dialog.bottom) << "measure " << m << " of " << measures;
  }
}

TEST(MeasureMenuTest, EveryScaleDialogOfTheCatalogueFitsTheMainWindow) {
  Menu menu;
  BuildMeasureMenu(menu, {});
  EXPECT_EQ(menu.LevelBox(0).top, 9);
  ExpectEveryDialogFits(menu, kMeasureCount);
  // Two rows below its item while it fits there: below the first.
  EXPECT_EQ(ScaleDialogRect(menu, 1).top, menu.ItemRow(1) + 2);
}

TEST(MeasureMenuTest, AnyNumberOfMeasuresTheMenuHoldsKeepsItsDialogsInside) {
  for (int n = 1; n <= kMostMeasures; ++n) {
    std::vector<MeasureEntry> measures;
    for (int m = 0; m < n; ++m) measures.push_back(kMeasureCatalogue[m % kMeasureCount]);
    Menu menu;
    BuildMeasureMenu(menu, {}, measures);
    ExpectEveryDialogFits(menu, n);
  }
}

}  // namespace
}  // namespace taviro
