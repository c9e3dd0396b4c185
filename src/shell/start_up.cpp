#include "shell/start_up.hpp"

#include <vector>

#include "codepage/cp850.hpp"
#include "criteria/criteria_screen.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "histograms/scale_table.hpp"
#include "models/catalogue.hpp"
#include "report/printer_settings.hpp"
#include "shell/app.hpp"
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

constexpr int kHelpRow = 25;

// The measure menu: one item per measure of the catalogue, its key the measure number.
std::vector<std::string_view> MeasureMenuTexts() {
  std::vector<std::string_view> texts;
  for (const MeasureEntry& measure : kMeasureCatalogue) texts.push_back(measure.menu_label);
  return texts;
}

}  // namespace

void ShowStartUpScreen(App& app) {
  Ui& ui = app.ui;
  SetColourTable(ui);
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Attr(Colour::kText));
  ui.screen.Clear();
  for (int i = 0; i < 5; ++i) {
    std::string row(kBanner[i]);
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

  app.menus.series = Menu({}, colours);
  constexpr std::string_view kSeriesTexts[] = {"Série T", "Série A", "Série B", "Série C",
                                               "Série D", "Série E", "Série F", "Fiches"};
  constexpr std::string_view kSeriesHelps[] = {
      " Vitesse, compréhension, efficacité et efficacité pondérée.",
      " Vitesse et score.",
      " Vitesse.",
      " Vitesse et nombre d'erreurs.",
      " Pourcentage.",
      " Score et % auteur.",
      " Vitesse.",
      " Inscription et avancement de l'élève."};
  BuildListMenu(app.menus.series, {32, 9, kHelpRow, kSeriesTexts, 0, kSeriesHelps});
  app.menus.measure = Menu({}, colours);
  const std::vector<std::string_view> measures = MeasureMenuTexts();
  BuildListMenu(app.menus.measure, {32, 9, kHelpRow, measures, 0});
  BuildCriteriaMenus({app.menus.criteria, app.menus.sex, app.menus.value_or_interval}, colours);

  app.printer = PrinterState{};
  ReadPrinterSettings(app.paths.imp_dat, app.printer);

  app.automatic = AutomaticChoices{};
  FreeStudents(app.data);
  app.selection = Selection{};
  SetDefaultScales(app.scales);

  ui.frame = kMainWindowFrame;
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Attr(Colour::kText));
  ui.screen.Clear();
  BlankRow(ui, 1, Colour::kMenu);

  app.menus.main_window = OpenWindow(ui, DialogLayout(ui, {1, 2, 80, 24}), OutOfMemoryMessage());
}

}  // namespace taviro
