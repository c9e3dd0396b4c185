#include "shell/main_loop.hpp"

#include "app.hpp"
#include "data/load_files.hpp"
#include "histograms/scale_command.hpp"
#include "histograms/series_charts.hpp"
#include "platform/record_file.hpp"
#include "sample/criteria_screen.hpp"
#include "sample/filter_commands.hpp"
#include "shell/automatic_run.hpp"
#include "shell/cards.hpp"
#include "shell/lists.hpp"
#include "shell/start_up.hpp"
#include "tables/tables.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"

namespace taviro {

namespace {

void ShowAllTables(App& app) {
  ShowTableT(app);
  ShowTableA(app);
  ShowTableB(app);
  ShowTableC(app);
  ShowTableD(app);
  ShowTableE(app);
  ShowTableF(app);
}

void ShowAllCharts(App& app) {
  ChartSeriesT(app);
  ChartSeriesA(app);
  ChartSeriesB(app);
  ChartSeriesC(app);
  ChartSeriesD(app);
  ChartSeriesE(app);
  ChartSeriesF(app);
}

// Résultats > Tous: the description and the card in the main window, then the seven
// tables on the whole screen.
void ShowEverything(App& app) {
  SampleDescription(app);
  StudentCard(app);
  app.ui.windows.EraseTop(app.ui.screen);
  app.ui.frame = kMenuFrame;
  ShowAllTables(app);
}

void ShowFiches(App& app) {
  SampleDescription(app);
  StudentCard(app);
}

using Handler = void (*)(App&);

// Command code to handler; codes that only open submenus have none.
constexpr Handler kHandlers[] = {
    ScaleCommand,      // 0
    LoadFiles,         // 1
    EditCriteria,      // 2
    ChooseTables,      // 3
    ChooseHistograms,  // 4
    RemoveFilter,      // 5
    ChangeFilter,      // 6
    AutomaticRun,      // 7
    ListAllNames,      // 8
    ListSampleNames,   // 9
    ShowEverything,    // 10
    ShowTableT,        // 11
    ShowTableA,        // 12
    ShowTableB,        // 13
    ShowTableC,        // 14
    ShowTableD,        // 15
    ShowTableE,        // 16
    ShowTableF,        // 17
    ShowFiches,        // 18
    nullptr,           // 19
    ShowAllCharts,     // 20
    ChartSeriesT,      // 21
    ChartSeriesA,      // 22
    ChartSeriesB,      // 23
    ChartSeriesC,      // 24
    ChartSeriesD,      // 25
    ChartSeriesE,      // 26
    ChartSeriesF,      // 27
};

// Puts the main window back on the screen with its interior cleared.
void RedisplayMainWindow(App& app) {
  Ui& ui = app.ui;
  const WindowHandle main_window = app.menus.main_window;
  if (ui.windows.IsShown(main_window)) ui.windows.EraseTop(ui.screen);
  if (!ui.windows.Display(ui.screen, main_window)) FatalStop(ui, OutOfMemoryMessage());
}

}  // namespace

void Dispatch(App& app, int code) {
  if (code < 0 || code >= static_cast<int>(std::size(kHandlers))) return;
  if (const Handler handler = kHandlers[code]) handler(app);
}

bool ExitConfirmation(App& app) {
  Ui& ui = app.ui;
  BlankRow(ui, 25, 1);
  ui.frame = kMenuFrame;
  const WindowHandle window = OpenMessageWindow(ui, {25, 11, 55, 14});
  ui.screen.WindowWrite(Cp("  Demande de retour au DOS.  "), 1, 1, ui.Colour(9));
  ui.screen.WindowWrite(Cp("  Confirmation :   Oui  Non  "), 2, 1, ui.Colour(9));
  bool answer = OuiNonChoice(ui, 13, 44, 49);
  if (answer) {
    ui.screen.WindowWrite(Cp("  Mettez la dsk DOS en <A>   "), 1, 1, ui.Colour(9));
    ui.screen.WindowWrite(Cp("  et tapez sur une touche.   "), 2, 1, ui.Colour(9));
    for (;;) {
      const KeyCode k = ui.ReadKeyCode();
      if (k == key::kEsc) {
        answer = false;
        break;
      }
      if (IsReadableFile(app.paths.command_processor)) break;
    }
  }
  CloseWindow(ui, window);
  return answer;
}

void MainLoop(App& app) {
  Ui& ui = app.ui;
  for (;;) {
    ui.DropTypedKeys();
    const MenuResult choice = app.menus.main.Choose(ui);
    const std::string help_line = ui.screen.FastRead(kScreenCols, 25, 1);
    const int code = choice.code;
    bool exit_answer = false;
    if (choice.key == key::kEnter) {
      if (code > 9) {
        app.menus.main.Erase(ui, false);
        BlankRow(ui, 1, 1);
      }
      if (code > 10 && code != 18) ui.windows.EraseTop(ui.screen);
      BlankRow(ui, 25, 1);
      ui.frame = kMenuFrame;
      Dispatch(app, code);
      if (code > 9 && code != 18) {
        RedisplayMainWindow(app);
        BlankRow(ui, 1, 8);
      }
    } else if (choice.key == key::kEsc) {
      exit_answer = ExitConfirmation(app);
    }
    ui.screen.FastWrite(help_line, 25, 1, ui.Colour(1));
    if (choice.key == key::kEsc && exit_answer) return;
  }
}

void RunProgram(App& app) {
  Ui& ui = app.ui;
  ShowStartUpScreen(app);
  BuildMenusAndState(app);
  MainLoop(app);
  app.menus.main.Erase(ui, false);
  if (ui.windows.IsShown(app.menus.main_window)) ui.windows.EraseTop(ui.screen);
  ui.windows.Dispose(app.menus.main_window);
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.startup_attr);
  ui.screen.Clear();
}

const char* SignOff() {
  return "\n"
         " TAVIRO 3.2  Impression et graphiques des résultats du cours de lecture KOVA.\n"
         " Votre centre de formation KOVA vous renseigne sur son emploi.\n"
         "\n";
}

}  // namespace taviro
