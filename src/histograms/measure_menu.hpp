// The measure menu: an item per measure of the catalogue, its code the measure number.
// The scale command and the automatic run's chart choices show it; the scale dialog
// opens beside the chosen item.
#pragma once

#include <span>

#include "models/catalogue.hpp"
#include "textui/menu.hpp"
#include "textui/screen.hpp"

namespace taviro {

// The most measures the menu holds inside the main window.
inline constexpr int kMostMeasures = 20;
static_assert(kMeasureCount <= kMostMeasures, "the measure menu would leave the screen");

// Builds the menu from (32, 9), or higher up when its measures would take it past the
// main window's last row.
void BuildMeasureMenu(Menu& menu, const MenuColours& colours,
                      std::span<const MeasureEntry> measures = kMeasureCatalogue);

// The scale dialog's window for measure `number` (1 to the menu's items): one inner row,
// two rows below its item, or above the item when it would leave the main window there.
Rect ScaleDialogRect(const Menu& menu, int number);

}  // namespace taviro
