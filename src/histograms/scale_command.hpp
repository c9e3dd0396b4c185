// Options > Echelles: changes the histogram scales.
#pragma once

#include "histograms/scale_table.hpp"

namespace taviro {

class Menu;
struct Ui;

struct ScaleContext {
  Ui& ui;
  Menu& measure_menu;
  ScaleTable& scales;
};

void ScaleCommand(const ScaleContext& context);
// Edits the scale of one measure (1 to kMeasureCount).
void ScaleDialog(const ScaleContext& context, int measure);

}  // namespace taviro
