/*
 * Draws the opening banner, then resets the App to its starting state. ShowStartUpScreen comes
 * first because it sets the colour table, from which BuildMenusAndState takes the menu colours.
 * Loaded students and session settings go into the App only after both calls, since the second one
 * empties the students and resets the choices, selection and scales.
 */
#include "shell/start_up.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "criteria/criteria_screen.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "histograms/measure_menu.hpp"
#include "histograms/scale_table.hpp"
#include "report/printer_settings.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "shell/commands.hpp"
#include "textui/fatal_stop.hpp"

namespace taviro {

namespace {

// The course's name in block letters: '#' is a full block (219).
constexpr const char* kBanner[] = {
    "##   ## ####### ##   ##  #####  ", "##  ##  ##   ## ##   ## ##   ## ",
    "#####   ##   ## ##   ## ####### ", "##  ##  ##   ##  ## ##  ##   ## ",
    "##   ## #######   ###   ##   ## ",
};

}  // namespace

void ShowStartUpScreen(App& app) {
  Ui& ui = app.ui;
  SetColourTable(ui);
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Attr(Colour::kText));
  ui.screen.Clear();
  for (int i = 0; i < 5; ++i) {
    std::string row(kBanner[i]);
    // Each '#' becomes byte 219 and any other character a space. The five strings fill screen rows
    // 9 to 13 from column 24.
    for (char& c : row) c = c == '#' ? static_cast<char>(219) : ' ';
    ui.screen.FastWrite(row, 9 + i, 24, ui.Attr(Colour::kText));
  }
  ui.screen.FastWrite(Cp("Impression et graphiques des"), 15, 26, ui.Attr(Colour::kEmphasis));
  ui.screen.FastWrite(Cp("résultats  des utilisateurs."), 16, 26, ui.Attr(Colour::kEmphasis));
  ui.Delay(1000);
}

void BuildMenusAndState(App& app) {
  Ui& ui = app.ui;
  const MenuColours colours{ui.Attr(Colour::kMenu),         ui.Attr(Colour::kMenu),
                            ui.Attr(Colour::kMenu),         ui.Attr(Colour::kCurrentItem),
                            ui.Attr(Colour::kSelectLetter), ui.Attr(Colour::kText)};

  ui.show_help = ShowHelp;
  app.menus.main = Menu({key::kF1}, colours);
  BuildMainMenu(app.menus.main);

  BuildTableChoiceMenu(app.menus.series, colours);
  BuildMeasureMenu(app.menus.measure, colours);
  BuildCriteriaMenus({app.menus.criteria, app.menus.sex, app.menus.value_or_interval}, colours);

  // Reset before the settings are read, so that nothing of an earlier printer state is carried
  // over.
  app.printer = PrinterState{};
  ReadPrinterSettings(app.paths.imp_dat, app.printer);

  app.automatic = AutomaticChoices{};
  FreeStudents(app.data);
  app.selection = Selection{};
  SetDefaultScales(app.scales);

  ui.frame = kMainWindowFrame;
  // The whole screen is made current again so that the clearing is not confined to a smaller
  // window.
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Attr(Colour::kText));
  ui.screen.Clear();
  BlankRow(ui, 1, Colour::kMenu);

  // Starts at row 2, which leaves the menu row blanked above outside the window. The handle is
  // kept so that the window can be taken off and shown again.
  app.menus.main_window = OpenWindow(ui, DialogLayout(ui, {1, 2, 80, 24}), OutOfMemoryMessage());
}

}  // namespace taviro
