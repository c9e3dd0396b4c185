#include "histograms/scale_command.hpp"

#include <string>

#include "app.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"
#include "textui/format.hpp"
#include "textui/reader.hpp"

namespace taviro {

namespace {

constexpr double kHighestLower = 99998;
constexpr double kHighestUpper = 99999;
constexpr int kFieldWidth = 5;

std::string Whole(double value) {
  return std::to_string(RoundToLong(value));
}

}  // namespace

void ScaleCommand(App& app) {
  Menu& menu = app.menus.measure;
  for (;;) {
    const MenuResult choice = menu.Choose(app.ui);
    if (choice.key == key::kEsc) break;
    if (choice.key == key::kEnter && choice.code >= 1 && choice.code <= 10) {
      ScaleDialog(app, choice.code);
    }
  }
  menu.Erase(app.ui, false);
}

void ScaleDialog(App& app, int measure) {
  Ui& ui = app.ui;
  // One inner row, two rows below the chosen item of the measure menu.
  WindowLayout layout;
  layout.rect = {30, measure + 11, 58, measure + 13};
  layout.window_attr = ui.Colour(1);
  layout.frame_attr = ui.Colour(3);
  layout.header_attr = ui.Colour(4);
  const WindowHandle window = OpenWindow(ui, layout, OutOfMemoryMessageDialog());

  Scale& scale = app.scales[measure];
  NumberField field;
  field.prompt = Cp("Borne inférieure : ");
  field.row = measure + 12;
  field.col = 32;
  field.width = kFieldWidth;
  field.prompt_attr = ui.Colour(1);
  field.field_attr = ui.Colour(2);
  const ReadResult<double> lower = ReadReal(ui, field, 0, kHighestLower, scale.lower, 0);
  if (!lower.escaped) {
    scale.lower = RoundHalfAway(lower.value);
    field.prompt = Cp("Borne supérieure : ");
    ReadResult<double> upper;
    do {
      // Esc cannot leave the lower bound stored without an upper bound above it.
      upper = ReadReal(ui, field, scale.lower + 1, kHighestUpper, scale.upper, 0);
    } while (upper.escaped);
    scale.upper = RoundHalfAway(upper.value);
    FlashStatus(ui, Cp(" Nouvelle échelle : ") + Whole(scale.lower) + ".." + Whole(scale.upper));
  }
  CloseWindow(ui, window);
}

}  // namespace taviro
