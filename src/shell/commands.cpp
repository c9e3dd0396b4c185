/*
 * Holds the menu tree as one constexpr table and everything derived from it. A row's place matters
 * as much as its fields: a submenu's rows follow the row that opens it, one depth deeper, and both
 * BuildMainMenu and CommandPath recover the tree from that order alone. The built menu hands back
 * a code, CommandOfCode turns it into the row whose handler runs, and the handlers take the App as
 * their only argument. Handlers that load files or edit the criteria rebuild the sample
 * themselves, so later commands find it in step with the data.
 */
#include "shell/commands.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "criteria/criteria_screen.hpp"
#include "criteria/filter_commands.hpp"
#include "histograms/scale_command.hpp"
#include "histograms/series_charts.hpp"
#include "loading/load_files.hpp"
#include "models/catalogue.hpp"
#include "models/sample.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "shell/cards.hpp"
#include "shell/lists.hpp"
#include "shell/main_window.hpp"
#include "tables/tables.hpp"
#include "textui/menu.hpp"

namespace taviro {

namespace {

// The row that the main loop saves before a command and writes back after it.
constexpr int kHelpRow = 25;

// When LoadFiles returns false, the current sample is left as it was.
void LoadAndReselect(App& app) {
  if (LoadFiles(app)) Reselect(app.selection, app.data);
}

void EditAndReselect(App& app) {
  EditCriteria(app);
  // Rebuilt on every exit, changed or not.
  Reselect(app.selection, app.data);
}

// Résultats > Tous: the description and the card in the main window, then the seven
// tables on the whole screen.
void ShowEverything(App& app) {
  SampleDescription(app);
  StudentCard(app);
  // The main loop takes the main window off by itself only for kFullScreen. This command is staged
  // kMainWindowThenFullScreen because the cards need that window first, so it must go here, before
  // the first table.
  TakeOffMainWindow(app);
  app.ui.frame = kMenuFrame;
  for (const Series series : kAllSeries) ShowTable(app, series);
}

void ShowCards(App& app) {
  SampleDescription(app);
  StudentCard(app);
}

// Staged kFullScreen: the main window is already off the screen when this starts, so nothing is
// removed here.
void ShowAllCharts(App& app) {
  for (const Series series : kAllSeries) ChartSeries(app, series);
}

// A handler is a plain function pointer that receives only the App, so the series is fixed as a
// template argument and each series gets a function of its own to put in the table.
template <Series S>
void ChartsOf(App& app) {
  ChartSeries(app, S);
}

using enum Staging;

// A row's index is also its item number in the built menu, which the help on the current item
// relies on. Codes may repeat between a row without a handler and one with a handler, as 3 does
// for Sélection and Résultats below it, but two rows with handlers must not share one.
constexpr Command kCommands[] = {
    {0, " ~F~ichiers ", 1, 1, LoadAndReselect, kBesideMenu,
     " Entrée des fichiers-résultats des élèves."},
    {0, " ~C~ritères ", 12, 2, EditAndReselect, kBesideMenu,
     " Choix des critères définissant l'échantillon."},
    {0, " ~A~utomatique ", 23, 28, nullptr, kBesideMenu,
     " Traitement automatique de tous les élèves entrés.", 24, 2},
    {1, "~S~élection", 1, 3, nullptr, kBesideMenu, "", 32, 4},
    {2, "~R~ésultats", 1, 3, ChooseTables, kBesideMenu, ""},
    {2, "~G~raphiques", 2, 4, ChooseHistograms, kBesideMenu, ""},
    {1, "~E~xécution", 2, 7, AutomaticRun, kBesideMenu, ""},

    {0, " ~R~ésultats ", 37, 29, nullptr, kBesideMenu,
     " Visualisation et impression des résultats.", 38, 2},
    {1, "Tous", 1, 10, ShowEverything, kMainWindowThenFullScreen, " Toutes les séries."},
    {1, "Série T", 2, 11, [](App& app) { ShowTableT(app); }, kFullScreen,
     " Vitesse, compréhension, efficacité et efficacité pondérée."},
    {1, "Série A", 3, 12, [](App& app) { ShowTableA(app); }, kFullScreen, " Vitesse et score."},
    {1, "Série B", 4, 13, [](App& app) { ShowTableB(app); }, kFullScreen, " Vitesse."},
    {1, "Série C", 5, 14, [](App& app) { ShowTableC(app); }, kFullScreen,
     " Vitesse et nombre d'erreurs."},
    {1, "Série D", 6, 15, [](App& app) { ShowTableD(app); }, kFullScreen, " Pourcentage."},
    {1, "Série E", 7, 16, [](App& app) { ShowTableE(app); }, kFullScreen, " Score et % auteur."},
    {1, "Série F", 8, 17, [](App& app) { ShowTableF(app); }, kFullScreen, " Vitesse."},
    {1, "Fiches", 9, 18, ShowCards, kInMainWindow, " Inscription et avancement."},

    {0, " ~G~raphiques ", 49, 30, nullptr, kBesideMenu,
     " Visualisation et impression des histogrammes des résultats.", 50, 2},
    {1, "Tous", 1, 20, ShowAllCharts, kFullScreen, " Toutes les séries."},
    {1, "Série T", 2, 21, ChartsOf<Series::kT>, kFullScreen, " Vitesse et efficacité pondérée."},
    {1, "Série A", 3, 22, ChartsOf<Series::kA>, kFullScreen, " Vitesse et score."},
    {1, "Série B", 4, 23, ChartsOf<Series::kB>, kFullScreen, " Vitesse."},
    {1, "Série C", 5, 24, ChartsOf<Series::kC>, kFullScreen, " Vitesse et nombre d'erreurs."},
    {1, "Série D", 6, 25, ChartsOf<Series::kD>, kFullScreen, " Pourcentage."},
    {1, "Série E", 7, 26, ChartsOf<Series::kE>, kFullScreen, " Score."},
    {1, "Série F", 8, 27, ChartsOf<Series::kF>, kFullScreen, " Vitesse."},

    {0, " ~O~ptions ", 62, 31, nullptr, kBesideMenu, " Modifier les options prédéfinies.", 62, 2},
    // Filtre carries code 0 but opens a submenu, so it never reaches the main loop.
    {1, "~F~iltre", 1, 0, nullptr, kBesideMenu,
     " Enlever ou changer le filtre d'avancement de l'échantillon.", 56, 4},
    {2, "~E~nlever", 1, 5, [](App& app) { RemoveFilter(app); }, kBesideMenu, ""},
    {2, "~C~hanger", 2, 6, [](App& app) { ChangeFilter(app); }, kBesideMenu, ""},
    {1, "~E~chelles", 2, 0, [](App& app) { ScaleCommand(app); }, kBesideMenu,
     " Modifier les échelles des histogrammes."},

    {0, " ~L~iste ", 72, 32, nullptr, kBesideMenu, " Noms des élèves concernés.", 67, 2},
    {1, "~T~otalité", 1, 8, ListAllNames, kBesideMenu, " Noms de tous les élèves entrés."},
    {1, "~S~élection", 2, 9, ListSampleNames, kBesideMenu, " Noms des élèves dans l'échantillon."},
};

}  // namespace

// The span points at the static table itself, so row addresses stay valid for the whole run and
// can be compared with table.data().
std::span<const Command> CommandTable() {
  return kCommands;
}

const Command* CommandOfCode(int code) {
  for (const Command& command : kCommands) {
    // The handler test settles shared codes: 3 skips Sélection and gives ChooseTables, 0 skips
    // Filtre and gives ScaleCommand.
    if (command.code == code && command.handler != nullptr) return &command;
  }
  return nullptr;
}

// " ~F~ichiers " gives " ", "F" and "ichiers "; a text with no mark comes back whole in before.
// Marks are expected as a pair. The parts are views into the argument, whose characters must
// outlive them.
ItemText SplitItemText(std::string_view marked) {
  const std::size_t open = marked.find('~');
  if (open == std::string_view::npos) return {marked, {}, {}};
  const std::size_t close = marked.find('~', open + 1);
  return {marked.substr(0, open), marked.substr(open + 1, close - open - 1),
          marked.substr(close + 1)};
}

// The command must be a row of the table, not a copy, because the parents are found by stepping
// its address back towards the first row.
std::string CommandPath(const Command& command) {
  const std::span<const Command> table = CommandTable();
  const auto trimmed = [](const Command& item) {
    return std::string(Trimmed(SplitItemText(item.text).Plain()));
  };
  std::string path = trimmed(command);
  // Each submenu's items follow the item that opens it: the nearest earlier item of a
  // lower depth is the parent.
  int depth = command.depth;
  // For Changer, Enlever is passed over because its depth is also 2, then Filtre (1) and Options
  // (0) are put in front, giving "Options > Filtre > Changer". Reaching depth 0 ends the walk.
  for (const Command* item = &command; item != table.data() && depth > 0;) {
    --item;
    if (item->depth < depth) {
      path = trimmed(*item) + " > " + path;
      depth = item->depth;
    }
  }
  return path;
}

// Turns the flat table into nested OpenLevel and CloseLevel calls by comparing each row's depth
// with the next one's.
void BuildMainMenu(Menu& menu) {
  menu.OpenLevel(2, 1, kHelpRow, Orientation::kHorizontal, std::nullopt);
  const std::span<const Command> table = CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Command& command = table[i];
    const ItemText text = SplitItemText(command.text);
    // Counted from 1, with 0 for no select letter. The text is converted by Cp before it is
    // measured, because an accented letter takes several bytes in UTF-8 and would shift the
    // position.
    const int select_pos = text.letter.empty() ? 0 : static_cast<int>(Cp(text.before).size()) + 1;
    menu.AddItem(Cp(text.Plain()), command.position, select_pos, command.code, Cp(command.help));
    // The last row is treated as if a menu bar item followed it, so the loop below closes its
    // submenu too.
    const int next_depth = i + 1 < table.size() ? table[i + 1].depth : 0;
    if (next_depth > command.depth) {
      menu.OpenLevel(command.submenu_left, command.submenu_top, kHelpRow, Orientation::kVertical,
                     kMenuFrame);
    }
    // Exécution (depth 2) is followed by Résultats (depth 0), so two levels close here. The bar's
    // own level stays open until after the loop.
    for (int depth = command.depth; depth > next_depth; --depth) menu.CloseLevel();
  }
  menu.CloseLevel();
  menu.Reset();
}

}  // namespace taviro
