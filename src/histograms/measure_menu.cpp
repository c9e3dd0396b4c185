#include "histograms/measure_menu.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dialogs/dialogs.hpp"

namespace taviro {

namespace {

constexpr int kMenuLeft = 32;
constexpr int kMenuTop = 9;
constexpr int kHelpRow = 25;
// What a window beside the menu keeps inside: the main window's interior.
constexpr int kLowestRow = 23;
constexpr int kHighestRow = 3;
constexpr int kDialogLeft = 30;
constexpr int kDialogRight = 58;
constexpr int kDialogRows = 3;

}  // namespace

void BuildMeasureMenu(Menu& menu, const MenuColours& colours,
                      std::span<const MeasureEntry> measures) {
  std::vector<std::string_view> labels;
  for (const MeasureEntry& measure : measures) labels.push_back(measure.menu_label);
  // The box: a row per measure and the frame's two.
  const int rows = static_cast<int>(labels.size()) + 2;
  const int top = std::max(std::min(kMenuTop, kLowestRow - rows + 1), kHighestRow - 1);
  menu = Menu({}, colours);
  BuildListMenu(menu, {kMenuLeft, top, kHelpRow, labels, 0});
}

Rect ScaleDialogRect(const Menu& menu, int number) {
  const int item_row = menu.ItemRow(number);
  int top = item_row + 2;
  if (top + kDialogRows - 1 > kLowestRow) top = item_row - 1 - kDialogRows;
  return {kDialogLeft, top, kDialogRight, top + kDialogRows - 1};
}

}  // namespace taviro
