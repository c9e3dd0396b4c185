/*
 * Lets the user change histogram scales: ScaleCommand shows the measure menu until Esc, and
 * ScaleDialog edits the chosen measure's bounds beside its item. The dialog writes straight into
 * the shared scale table, which MakeChartRequest reads for the next chart.
 */
#include "histograms/scale_command.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "histograms/measure_menu.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/format.hpp"
#include "textui/menu.hpp"
#include "textui/reader.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// Wide enough for the five digits of kHighestUpper.
constexpr int kFieldWidth = 5;

// Goes through a whole number because std::to_string on a double would add six decimals.
std::string Whole(double value) {
  return std::to_string(RoundToLong(value));
}

}  // namespace

void ScaleCommand(const ScaleContext& context) {
  Menu& menu = context.measure_menu;
  for (;;) {
    // The lambda ends the menu's help scope as soon as a choice is made, before ScaleDialog sets
    // its own.
    const MenuResult choice = [&] {
      const HelpScope help(context.ui, MenuHelp());
      return menu.Choose(context.ui);
    }();
    if (choice.key == key::kEsc) break;
    if (choice.key == key::kEnter && choice.code >= 1 && choice.code <= kMeasureCount) {
      ScaleDialog(context, choice.code);
    }
  }
  menu.Erase(context.ui, false);
}

void ScaleDialog(const ScaleContext& context, int measure) {
  Ui& ui = context.ui;
  const Rect rect = ScaleDialogRect(context.measure_menu, measure);
  const WindowHandle window = OpenWindow(ui, DialogLayout(ui, rect), OutOfMemoryMessageDialog());

  // A reference into the table: Esc at the first prompt leaves the entry untouched, its automatic
  // flag included.
  Scale& scale = context.scales[measure];
  NumberField field;
  field.prompt = Cp("Borne inférieure : ");
  field.row = rect.top + 1;
  field.col = rect.left + 2;
  field.width = kFieldWidth;
  field.prompt_attr = ui.Attr(Colour::kText);
  field.field_attr = ui.Attr(Colour::kEmphasis);
  const HelpScope help(ui, NumberHelp());
  const ReadResult<double> lower = ReadReal(ui, field, 0, kHighestLower, scale.lower, 0);
  if (!lower.escaped) {
    scale.lower = RoundHalfAway(lower.value);
    field.prompt = Cp("Borne supérieure : ");
    const HelpScope upper_help(ui, UpperBoundHelp());
    ReadResult<double> upper;
    // The minimum is the lower bound just stored plus one, so the range is never zero, which would
    // make the chart's step zero.
    do {
      // Esc cannot leave the lower bound stored without an upper bound above it.
      upper = ReadReal(ui, field, scale.lower + 1, kHighestUpper, scale.upper, 0);
    } while (upper.escaped);
    scale.upper = RoundHalfAway(upper.value);
    // Were the flag left set, MakeChartRequest would replace the bounds just typed.
    scale.automatic = false;
    FlashStatus(ui, Cp(" Nouvelle échelle : ") + Whole(scale.lower) + ".." + Whole(scale.upper));
  }
  CloseWindow(ui, window);
}

}  // namespace taviro
